// The desktop message box of SDL, for the errors that end start-up.
#pragma once

#include "platform/error_box.h"

namespace meridan {

class SdlErrorBox final : public ErrorBox {
 public:
  void show(std::string_view title, std::string_view text) override;
};

}  // namespace meridan
