// A stream buffer that forwards every character to the stream's own buffer and keeps a copy,
// and the choice of showing that copy in a message box.
#include "app/startup_errors.h"

#include <streambuf>
#include <string_view>

namespace meridan {

namespace {
constexpr std::string_view kBoxTitle = "MERIDAN";
constexpr std::string_view kBlank = " \t\r\n";
}  // namespace

// Unbuffered, so every character is in the copy and in the original buffer at once and the
// order of output with other streams stays what it was.
class StartupErrors::CopyingBuffer final : public std::streambuf {
 public:
  explicit CopyingBuffer(std::streambuf* original) : original_(original) {}
  const std::string& copy() const { return copy_; }

 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    copy_ += traits_type::to_char_type(ch);
    return original_->sputc(traits_type::to_char_type(ch));
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    copy_.append(text, static_cast<std::size_t>(count));
    return original_->sputn(text, count);
  }
  int sync() override { return original_->pubsync(); }

 private:
  std::streambuf* original_;
  std::string copy_;
};

StartupErrors::StartupErrors(std::ostream& out, bool out_is_terminal, ErrorBox& box)
    : out_(out),
      out_is_terminal_(out_is_terminal),
      box_(box),
      copy_(std::make_unique<CopyingBuffer>(out.rdbuf())),
      original_(out.rdbuf(copy_.get())) {}

StartupErrors::~StartupErrors() {
  out_.flush();
  out_.rdbuf(original_);
  if (started_ || out_is_terminal_) return;
  const std::string text = words();
  if (!text.empty()) box_.show(kBoxTitle, text);
}

void StartupErrors::started() {
  started_ = true;
  // Nothing more needs keeping.
  out_.flush();
  out_.rdbuf(original_);
}

std::string StartupErrors::words() const {
  const std::string& text = copy_->copy();
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

}  // namespace meridan
