// Writing ADIF records and reading the end of an ADIF file far enough to append after it.
#include "log/adif_log.h"

#include <cctype>
#include <cstdio>

#include "import/text_fold.h"
#include "log/decimal_text.h"

#ifndef MERIDAN_VERSION
#define MERIDAN_VERSION "unknown"
#endif

namespace meridan {

namespace {

// A field's data may run past the end of a cut file by this much and still be padded out.
constexpr std::size_t kLongestPadding = 4096;
constexpr std::string_view kIncompleteMark = "<APP_MERIDAN_INCOMPLETE:1>Y";

struct ModeRow {
  std::string_view caption;
  AdifMode adif;
};
constexpr ModeRow kModes[] = {
    {"RTTY", {"RTTY", ""}}, {"CW", {"CW", ""}}, {"USB", {"SSB", "USB"}}, {"LSB", {"SSB", "LSB"}},
    {"AM", {"AM", ""}},     {"FM", {"FM", ""}}, {"FAX", {"FAX", ""}},
};

// Text for an ADIF string field: printable ASCII, accents dropped as the short names drop
// them.
std::string ascii(std::string_view text) {
  return fold_to_ascii(text, detect_encoding(text));
}

void add_field(std::string& out, std::string_view name, std::string_view data) {
  if (data.empty()) return;
  out += '<';
  out += name;
  out += ':';
  out += std::to_string(data.size());
  out += '>';
  out += data;
  out += ' ';
}

std::string two(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

std::string adif_date(const UtcTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", t.year, t.month, t.day);
  return text;
}

std::string adif_time(const UtcTime& t) {
  return two(t.hour) + two(t.minute) + two(t.second);
}

std::string comment_of(const Reception& r) {
  std::string comment;
  const auto add = [&comment](std::string_view label, const std::string& value) {
    if (value.empty()) return;
    if (!comment.empty()) comment += ", ";
    comment += label;
    comment += value;
  };
  add("language ", r.language);
  add("target ", r.target);
  add("broadcast ", r.broadcast_time);
  if (r.strength_db) add("strength ", std::to_string(*r.strength_db) + " dB");
  return ascii(comment);
}

// Where the bytes of an ADIF file leave a reader at their end.
struct AdifEnd {
  enum class Inside { text, tag, data } inside = Inside::text;
  bool in_header = false;     // the file began with text and no <EOH> has come yet
  bool open_fields = false;   // fields since the last <EOH> or <EOR>
  std::string tag;            // inside a tag: what follows its '<'
  std::size_t data_left = 0;  // inside data: bytes the field still wants
};

// "NAME:LEN[:TYPE]": the length, or nothing when there is none or it is no number.
std::optional<std::size_t> tag_length(std::string_view tag) {
  const std::size_t colon = tag.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view digits = tag.substr(colon + 1);
  digits = digits.substr(0, digits.find(':'));
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  std::size_t length = 0;
  for (const char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    length = length * 10 + static_cast<std::size_t>(c - '0');
  }
  return length;
}

std::string upper_name(std::string_view tag) {
  std::string name(tag.substr(0, tag.find(':')));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

AdifEnd scan(std::string_view bytes) {
  AdifEnd end;
  end.in_header = !bytes.empty() && bytes.front() != '<';
  for (std::size_t at = 0; at < bytes.size();) {
    const char c = bytes[at];
    switch (end.inside) {
      case AdifEnd::Inside::text:
        if (c == '<') {
          end.inside = AdifEnd::Inside::tag;
          end.tag.clear();
        }
        ++at;
        break;
      case AdifEnd::Inside::tag:
        ++at;
        if (c != '>') {
          if (end.tag.size() < 256) end.tag += c;
          break;
        }
        end.inside = AdifEnd::Inside::text;
        if (const std::string name = upper_name(end.tag); name == "EOH") {
          end.in_header = false;
          end.open_fields = false;
        } else if (name == "EOR") {
          end.open_fields = false;
        } else {
          end.open_fields = true;
          if (const auto length = tag_length(end.tag); length && *length > 0) {
            end.inside = AdifEnd::Inside::data;
            end.data_left = *length;
          }
        }
        break;
      case AdifEnd::Inside::data: {
        const std::size_t take = std::min(end.data_left, bytes.size() - at);
        at += take;
        end.data_left -= take;
        if (end.data_left == 0) end.inside = AdifEnd::Inside::text;
        break;
      }
    }
  }
  return end;
}

}  // namespace

std::optional<std::string_view> adif_band(long long hz) {
  for (const AdifBand& band : kAdifBands) {
    if (hz >= band.low_hz && hz <= band.high_hz) return band.name;
  }
  return std::nullopt;
}

std::optional<AdifMode> adif_mode(std::string_view caption) {
  for (const ModeRow& row : kModes) {
    if (row.caption == caption) return row.adif;
  }
  return std::nullopt;
}

std::string adif_record(const Reception& r) {
  std::string out;
  add_field(out, "QSO_DATE", adif_date(r.when));
  add_field(out, "TIME_ON", adif_time(r.when));
  add_field(out, "FREQ", decimal_text(r.hz, 6));
  if (const auto band = adif_band(r.hz)) add_field(out, "BAND", *band);
  if (const auto mode = adif_mode(r.mode)) {
    add_field(out, "MODE", mode->mode);
    add_field(out, "SUBMODE", mode->submode);
  }
  add_field(out, "SWL", "Y");
  add_field(out, "CALL", ascii(r.call));
  add_field(out, "NAME", ascii(r.station));
  if (r.sinpo) add_field(out, "RST_RCVD", *r.sinpo);
  add_field(out, "COMMENT", comment_of(r));
  out += "<EOR>\n";
  return out;
}

std::string adif_header(const UtcTime& created) {
  std::string out = "MERIDAN reception log\n";
  const auto line = [&out](std::string_view name, std::string_view data) {
    add_field(out, name, data);
    out.back() = '\n';
  };
  line("ADIF_VER", "3.1.4");
  line("PROGRAMID", "MERIDAN");
  line("PROGRAMVERSION", MERIDAN_VERSION);
  line("CREATED_TIMESTAMP", adif_date(created) + " " + adif_time(created));
  out += "<EOH>\n";
  return out;
}

Result<std::string> adif_continuation(std::string_view now, const UtcTime& created) {
  if (now.empty()) return adif_header(created);
  const AdifEnd end = scan(now);
  std::string out;
  bool closed = false;  // the cut piece was an <EOR> or <EOH> of its own
  if (end.inside == AdifEnd::Inside::data) {
    if (end.data_left > kLongestPadding) {
      return Result<std::string>::refused(
          "It ends in a field longer than what follows it, which no record can close");
    }
    out.append(end.data_left, ' ');
  } else if (end.inside == AdifEnd::Inside::tag) {
    // The cut tag is finished as a field of its own: empty, or padded to its length.
    const std::string name = upper_name(end.tag);
    const std::size_t colon = end.tag.find(':');
    if (end.tag.empty()) {
      out += kIncompleteMark.substr(1);
    } else if (name == "EOR" || name == "EOH") {
      out += '>';
      closed = true;
    } else if (colon == std::string::npos) {
      out += ":0>";
    } else if (colon + 1 == end.tag.size()) {
      out += "0>";
    } else {
      const std::size_t length = tag_length(end.tag).value_or(0);
      if (length > kLongestPadding) {
        return Result<std::string>::refused(
            "It ends in a field longer than what follows it, which no record can close");
      }
      out += '>';
      out.append(length, ' ');
    }
  }
  const bool fields = end.open_fields || (end.inside == AdifEnd::Inside::tag && !closed);
  if (end.in_header) {
    // A header cut short is closed; one of text alone gets this program's header fields.
    if (!fields && end.inside == AdifEnd::Inside::text) {
      out += '\n';
      std::string header = adif_header(created);
      out += header.substr(header.find('\n') + 1);
      return out;
    }
    if (!closed) out += "<EOH>";
  } else if (fields && !closed) {
    if (!end.tag.empty() || end.inside != AdifEnd::Inside::tag) out += kIncompleteMark;
    out += "<EOR>";
  }
  const bool line_ended = out.empty() ? now.back() == '\n' : out.back() == '\n';
  if (!line_ended) out += '\n';
  return out;
}

}  // namespace meridan
