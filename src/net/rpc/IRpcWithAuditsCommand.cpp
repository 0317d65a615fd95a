/*
 * Turns the queued audits into encoded entries of the command's request, leaving the audits list
 * itself untouched.
 */
#include "net/rpc/IRpcWithAuditsCommand.h"

#include "messages/codec/MessageWriter.h"

namespace runmat {

void IRpcWithAuditsCommand::AttachAuditsToRpc() {
    RpcRequest& request = GetRpcRequest();
    for (std::size_t i = 0; i < audits.size(); ++i) {
        AuditChangeRequest change;
        // The position in the batch, starting at 0 on each call: three audits get 0, 1 and 2, and
        // the same again when prepared anew.
        change.id = static_cast<std::int32_t>(i);
        change.auditType = audits[i]->AuditType();
        if (const Message* body = audits[i]->GetRequestBody()) {
            change.body = MessageWriter::ToBytes(*body);
        }
        if (const Message* header = audits[i]->GetHeader()) {
            change.header = MessageWriter::ToBytes(*header);
        }
        request.auditChanges.push_back(std::move(change));
    }
}

}  // namespace runmat
