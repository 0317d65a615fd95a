// Message classes by class name, for tools that take a message name on the command line.
// Each library registers its classes (GameMessageTypes for configuration and save messages;
// the network library its own); an entry creates an empty message and converts it to and from
// JSON through MessageJson.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "messages/codec/Message.h"
#include "messages/json/MessageJson.h"

namespace runmat {

class MessageRegistry {
  public:
    struct Entry {
        std::string_view name;
        std::unique_ptr<Message> (*create)();
        MessageJson::Json (*toJson)(const Message&);
        // Throws MessageJsonError when the JSON does not describe the message.
        void (*fromJson)(Message&, const MessageJson::Json&);
    };

    // Registers M under M::kTypeName; registering two classes under one name is a bug.
    template <class M>
    void Register() {
        Add(Entry{M::kTypeName, &Create<M>, &ToJson<M>, &FromJson<M>});
    }

    const Entry* Find(std::string_view name) const;
    // Every registered name, sorted.
    std::vector<std::string_view> Names() const;

  private:
    void Add(const Entry& entry);

    template <class M>
    static std::unique_ptr<Message> Create() {
        return std::make_unique<M>();
    }
    template <class M>
    static MessageJson::Json ToJson(const Message& msg) {
        return MessageJson::ToJson(Downcast<M>(msg));
    }
    template <class M>
    static void FromJson(Message& msg, const MessageJson::Json& json) {
        MessageJson::FromJson(Downcast<M>(msg), json);
    }
    // M& for a Message&, const M& for a const Message&.
    template <class M, class Base>
    static auto& Downcast(Base& msg) {
        using Target = std::conditional_t<std::is_const_v<Base>, const M, M>;
        auto* typed = dynamic_cast<Target*>(&msg);
        if (typed == nullptr) ThrowWrongClass(msg, M::kTypeName);
        return *typed;
    }
    [[noreturn]] static void ThrowWrongClass(const Message& msg, std::string_view expected);

    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace runmat
