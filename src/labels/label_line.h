// One line of a label database file: cutting the file into lines as they are read, parsing a
// line into a label, and the text a label is written as.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace meridan {

// A line is read with at most this many characters, its LF included; the rest of a longer
// line is read as a line of its own.
constexpr std::size_t kLabelLineLength = 78;

struct ParsedLabel {
  double khz = 0.0;
  std::string name;
};

// Parses one line as read (it may end in its LF). Leading blanks, a frequency token converted
// leniently (no number gives 0), blanks, then a name in double quotes; text after the closing
// quote is ignored. Returns nothing when no opening quote follows the token: the caller
// counts the line as malformed. A name without its closing quote runs to the end of the
// line, without the line end.
std::optional<ParsedLabel> parse_label_line(std::string_view line);

// Cuts a byte stream into the lines parse_label_line takes. CR LF reads as LF (a lone CR is an
// ordinary character); a line ends after its LF or after kLabelLineLength characters, and
// the last line may have no LF. Any byte, NUL included, is an ordinary character.
class LabelLineSplitter {
 public:
  // Calls on_line(std::string_view) for every line completed by these bytes.
  template <typename OnLine>
  void feed(std::string_view bytes, OnLine&& on_line) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      if (pending_cr_) {
        pending_cr_ = false;
        if (bytes[i] == '\n') {
          put('\n', on_line);
          ++i;
          continue;
        }
        put('\r', on_line);
      }
      // The ordinary characters up to the next line end or the end of the room, in one go.
      const std::size_t limit = std::min(bytes.size(), i + (kLabelLineLength - line_.size()));
      std::size_t end = i;
      while (end < limit && bytes[end] != '\r' && bytes[end] != '\n') ++end;
      if (end > i) {
        line_.append(bytes.data() + i, end - i);
        i = end;
        if (line_.size() == kLabelLineLength) emit(on_line);
      } else if (bytes[i] == '\r') {
        pending_cr_ = true;
        ++i;
      } else {
        put('\n', on_line);
        ++i;
      }
    }
  }

  // End of the stream: hands over the unfinished last line, if any.
  template <typename OnLine>
  void finish(OnLine&& on_line) {
    if (pending_cr_) {
      pending_cr_ = false;
      put('\r', on_line);
    }
    if (!line_.empty()) {
      on_line(std::string_view(line_));
      line_.clear();
    }
  }

 private:
  template <typename OnLine>
  void put(char ch, OnLine& on_line) {
    line_ += ch;
    if (ch == '\n' || line_.size() == kLabelLineLength) emit(on_line);
  }

  template <typename OnLine>
  void emit(OnLine& on_line) {
    on_line(std::string_view(line_));
    line_.clear();
  }

  std::string line_;
  bool pending_cr_ = false;
};

// The frequency as "%f" text: kHz with six decimals.
std::string khz_text(double khz);

// The line a label is written as: "%f", TAB, the name in double quotes, CR LF.
std::string label_file_line(double khz, std::string_view name);

}  // namespace meridan
