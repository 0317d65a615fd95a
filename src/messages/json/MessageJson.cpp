/*
 * Holds the parts of the JSON conversion that need no message type: guarded parsing, number
 * formatting and error text. `Parse` sends each parser event through a `ParseGuard`, which tracks
 * the open objects and arrays and throws with a path when nesting goes too deep or a key repeats.
 * `Fail` prints the offending value through a `Preview`, so the message stays short however large
 * the value is.
 */
#include "messages/json/MessageJson.h"

#include <fmt/format.h>

#include <set>
#include <vector>

namespace runmat {

namespace {

using Json = MessageJson::Json;

// Follows the parser through the text so that a limit or a repeated key can name the path it
// was found at. Nesting is checked as it opens, before the parser builds anything deeper.
class ParseGuard {
  public:
    explicit ParseGuard(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    bool operator()(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // `levels_` holds the containers already open, so with a limit of 64 the 64th
                // opens and the 65th throws. The path names the place of the refused container.
                if (levels_.size() >= maxDepth_) {
                    throw MessageJsonError(Path(),
                                           fmt::format("nested deeper than {} levels", maxDepth_));
                }
                levels_.push_back(Level{event == Json::parse_event_t::object_start, {}, {}, 0});
                return true;
            case Json::parse_event_t::key: {
                Level& level = levels_.back();
                level.key = parsed.get<std::string>();
                // The parser itself would accept a repeat, so the names seen are kept per object;
                // the same key in two different objects is fine. `level.key` is set first so that
                // the path ends with the repeated key.
                if (!level.keys.insert(level.key).second)
                    throw MessageJsonError(Path(), "repeated key");
                return true;
            }
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                // The closed container is itself an element of its parent, so it must be popped
                // before the parent's index moves on.
                levels_.pop_back();
                ElementDone();
                return true;
            case Json::parse_event_t::value:
                ElementDone();
                return true;
        }
        return true;
    }

  private:
    struct Level {
        bool object = false;
        std::set<std::string> keys;
        std::string key;
        std::size_t index = 0;
    };

    void ElementDone() {
        if (!levels_.empty() && !levels_.back().object) ++levels_.back().index;
    }

    // Joins the position at each open level: keys root and tracks, index 2, then key cost give
    // "root.tracks[2].cost". An object whose first key is still to come adds nothing.
    std::string Path() const {
        std::string path;
        for (const Level& level : levels_) {
            if (!level.object) {
                path += fmt::format("[{}]", level.index);
            } else if (!level.key.empty()) {
                if (!path.empty()) path += '.';
                path += level.key;
            }
        }
        return path;
    }

    std::size_t maxDepth_;
    std::vector<Level> levels_;
};

// Appends to `out` no further than `limit` characters, so a huge value is never printed whole.
class Preview {
  public:
    explicit Preview(std::size_t limit) : limit_(limit) {}

    // The start of the value's compact JSON text, at most `limit` characters of it.
    std::string Of(const Json& value) {
        Add(value);
        // Moves the text out, so a Preview serves for one value.
        return std::move(out_);
    }

  private:
    bool Full() const { return out_.size() >= limit_; }
    // `out_` never grows past `limit_`, so the subtraction cannot wrap, and once full this adds
    // nothing.
    void Put(std::string_view text) { out_ += text.substr(0, limit_ - out_.size()); }
    // The cut may split a multi-byte UTF-8 character; with the replace handler dump substitutes
    // it, where the default handler would throw.
    void PutString(const std::string& text) {
        // Escaping only lengthens a string, so its first `limit` bytes are enough.
        Put(Json(text.substr(0, limit_)).dump(-1, ' ', false, Json::error_handler_t::replace));
    }

    // Each level puts a bracket before it descends, so the depth is bounded by the limit.
    void Add(const Json& value) {
        if (Full()) return;
        if (value.is_object()) {
            Put("{");
            for (auto it = value.begin(); it != value.end() && !Full(); ++it) {
                if (it != value.begin()) Put(",");
                PutString(it.key());
                Put(":");
                Add(it.value());
            }
            Put("}");
        } else if (value.is_array()) {
            Put("[");
            for (auto it = value.begin(); it != value.end() && !Full(); ++it) {
                if (it != value.begin()) Put(",");
                Add(*it);
            }
            Put("]");
        } else if (value.is_string()) {
            PutString(value.get_ref<const std::string&>());
        } else {
            Put(value.dump());
        }
    }

    std::size_t limit_;
    std::string out_;
};

template <class T>
Json FloatJson(T v) {
    if (std::isnan(v)) return Json("NaN");
    if (std::isinf(v)) return Json(v > 0 ? "Infinity" : "-Infinity");
    // Parsing the shortest decimal text keeps 0.1f as 0.1; widening the float to double would
    // print 0.10000000149011612.
    return Json::parse(fmt::format("{}", v));
}

}  // namespace

MessageJson::Json MessageJson::FloatToJson(float v) {
    return FloatJson(v);
}

MessageJson::Json MessageJson::FloatToJson(double v) {
    return FloatJson(v);
}

std::string MessageJson::ItemPath(const std::string& path, std::size_t i) {
    return fmt::format("{}[{}]", path, i);
}

std::string MessageJson::ExpectedInteger(std::int64_t min, std::uint64_t max) {
    return fmt::format("expected an integer from {} to {}", min, max);
}

MessageJson::Json MessageJson::Parse(std::string_view text, std::size_t maxDepth) {
    ParseGuard guard(maxDepth);
    // The guard is captured by reference so that its levels stay in one object even when the
    // parser copies the callback.
    return Json::parse(text, [&guard](int, Json::parse_event_t event, Json& parsed) {
        return guard(event, parsed);
    });
}

void MessageJson::Fail(const std::string& path, std::string_view expected, const Json& got) {
    constexpr std::size_t kShown = 40;
    // Asking for 41 characters shows whether the value exceeds 40. Longer ones are cut to 37 plus
    // "...", which makes 40 again.
    std::string shown = Preview(kShown + 1).Of(got);
    if (shown.size() > kShown) shown = shown.substr(0, kShown - 3) + "...";
    throw MessageJsonError(path, fmt::format("{}, got {} {}", expected, got.type_name(), shown));
}

void MessageJson::FailUnknownKey(const std::string& path, std::string_view typeName,
                                 const std::vector<std::string_view>& keys) {
    throw MessageJsonError(
        path, fmt::format("unknown key for {}; its keys are {}", typeName, fmt::join(keys, ", ")));
}

}  // namespace runmat
