// A scratch working directory in which a test runs meridan-import's command and reads what
// it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "import/import_run.h"
#include "support/scratch_directory.h"

namespace meridan::testing {

class ImportCommand : public ScratchDirectory {
 protected:
  int run(std::vector<std::string> arguments) {
    out_.str("");
    err_.str("");
    return import_main(arguments, out_, err_);
  }

  std::ostringstream out_;
  std::ostringstream err_;
};

}  // namespace meridan::testing
