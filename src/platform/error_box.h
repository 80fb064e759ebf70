// A message box on the desktop: where an error goes that a person who started the program
// from a menu, with no terminal to read, would otherwise never see.
#pragma once

#include <string_view>

namespace meridan {

class ErrorBox {
 public:
  virtual ~ErrorBox() = default;
  // Shows the text under the title and returns once the person has dismissed it (at once when
  // no box can be shown).
  virtual void show(std::string_view title, std::string_view text) = 0;
};

}  // namespace meridan
