#pragma once
// A command that carries a batch of audit changes: preparing its request
// appends one AuditChangeRequest per change. Preparing again appends again,
// so a request sent twice carries every change twice (the server dedupes by
// the batch ids).

#include <memory>
#include <vector>

#include "net/rpc/IAuditChange.h"
#include "net/rpc/IRpcCommand.h"

namespace runmat {

class IRpcWithAuditsCommand : public IRpcCommand {
  public:
    std::vector<std::shared_ptr<IAuditChange>>& GetAudits() { return audits; }
    void PrepareRpcRequest() override { AttachAuditsToRpc(); }

  protected:
    void AttachAuditsToRpc();

    std::vector<std::shared_ptr<IAuditChange>> audits;
};

}  // namespace runmat
