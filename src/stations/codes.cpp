// Looking codes up in their tables.
#include "stations/codes.h"

#include <algorithm>
#include <span>

namespace meridan {

namespace {

// Turns a language or target code into its name by binary search, which finds entries only in a
// table sorted by code; the order is therefore checked at compile time, and a misplaced entry
// stops the build.
constexpr bool sorted(std::span<const CodeName> table) {
  return std::is_sorted(table.begin(), table.end(),
                        [](const CodeName& a, const CodeName& b) { return a.code < b.code; });
}
static_assert(sorted(code_tables::kLanguages) && sorted(code_tables::kTargets));

std::string_view name_in(std::span<const CodeName> table, std::string_view code) {
  const auto found = std::lower_bound(
      table.begin(), table.end(), code,
      [](const CodeName& entry, std::string_view key) { return entry.code < key; });
  // lower_bound gives the first entry not below the code, or the end, so both are checked; an
  // unknown code is returned itself.
  return found != table.end() && found->code == code ? found->name : code;
}

}  // namespace

std::string_view language_name(std::string_view code) {
  return name_in(code_tables::kLanguages, code);
}

std::string_view target_name(std::string_view code) {
  return name_in(code_tables::kTargets, code);
}

}  // namespace meridan
