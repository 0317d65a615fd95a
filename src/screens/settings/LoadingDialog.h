#pragma once
// Shown while a rewarded video is still loading; the advert service closes
// it by its id once the load has finished or failed.

#include <string>

#include "uikit/dialogs/UIDialog.h"

namespace runmat {

class LoadingDialog : public UIDialog {
  public:
    static constexpr const char* Path = "Dialogs/LoadingDialog";
    static constexpr const char* Id = "LoadingDialog";

    bool IsCloseByDestroy() override { return true; }
    std::string GetDialogID() override { return Id; }
};

}  // namespace runmat
