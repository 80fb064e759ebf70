// The two log files as other programs read them: MERIDAN.ADI through a reader written from
// ADIF's grammar, MERIDAN.CSV through an RFC 4180 reader, both sharing nothing with the
// writers; files other writers left unfinished; writers killed in the middle of an append.
#include "log/reception_log.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "log/adif_log.h"
#include "log/adif_reader.h"
#include "log/csv_reader.h"
#include "support/scratch_directory.h"

namespace meridan {
namespace {

using test_adif::Fields;
using test_adif::read_adif;
using test_csv::read_csv;
using test_csv::Row;
using testing::read_file;
using testing::write_file;
using LogFiles = testing::ScratchDirectory;

// Two fixed receptions and the records and rows expected from them drive most of these tests:
// log_reception appends to both files, read_adif or read_csv reads a whole file back, and the
// result is compared with the constants. Tests of damaged files first write the leftover text,
// then expect its readable part followed by one known record. The last test forks a child that
// appends until it is killed, and the parent appends after each kill. A change to either reception
// needs the same change in its expected record and row.
Reception heard_with_details() {
  Reception r;
  r.when = {2026, 12, 25, 18, 5, 9};
  r.hz = 5'975'000;
  r.mode = "AM";
  r.call = "BBC";
  // The literal is split before "di" because a hex escape takes every hex digit that follows:
  // "\xA1d" would read as one escape too large for a char. No split is needed before " Budapest"
  // or "g", as neither a space nor g is a hex digit.
  r.station =
      "R\xC3\xA1"
      "di\xC3\xB3 Budapest, Orsz\xC3\xA1g";  // Rádió Budapest, Ország
  r.language = "Hungarian";
  r.target = "Europe";
  r.broadcast_time = "1800-1900";
  r.strength_db = -12;
  r.sinpo = "45444";
  return r;
}

// Sets only time, frequency and mode, so the writers must cope with every text field and the
// strength unset. The frequency is not a whole number of kHz and lies in an amateur band, and the
// mode needs a submode, which the other reception covers in none of these points.
Reception heard_without_label() {
  Reception r;
  r.when = {2027, 1, 2, 3, 4, 5};
  r.hz = 7'100'500;
  r.mode = "USB";
  return r;
}

// ADIF text must be ASCII, so the accents are folded to plain letters. FREQ is in MHz, 5'975'000
// Hz giving 5.975, and there is no BAND because that frequency lies in none. Language, target,
// broadcast time and strength are joined in COMMENT, in that order.
const Fields kDetailsRecord = {
    {"QSO_DATE", "20261225"},
    {"TIME_ON", "180509"},
    {"FREQ", "5.975"},
    {"MODE", "AM"},
    {"SWL", "Y"},
    {"CALL", "BBC"},
    {"NAME", "Radio Budapest, Orszag"},
    {"RST_RCVD", "45444"},
    {"COMMENT", "language Hungarian, target Europe, broadcast 1800-1900, strength -12 dB"},
};
// 7'100'500 Hz becomes 7.1005 MHz without trailing zeros, and USB is written as mode SSB with
// submode USB. What the reception left unset yields no field at all, rather than an empty one.
const Fields kNoLabelRecord = {
    {"QSO_DATE", "20270102"}, {"TIME_ON", "030405"}, {"FREQ", "7.1005"}, {"BAND", "40m"},
    {"MODE", "SSB"},          {"SUBMODE", "USB"},    {"SWL", "Y"},
};
const Row kCsvHeader = {"Date",     "Time",   "Frequency (kHz)", "Mode",          "Call", "Station",
                        "Language", "Target", "Broadcast",       "Strength (dB)", "SINPO"};
// Unlike the ADIF record, the CSV row keeps the UTF-8 accents and gives each detail its own
// column. The frequency is in kHz: 5'975'000 Hz is 5975.
const Row kDetailsRow = {"2026-12-25",
                         "18:05:09",
                         "5975",
                         "AM",
                         "BBC",
                         "R\xC3\xA1"
                         "di\xC3\xB3 Budapest, Orsz\xC3\xA1g",
                         "Hungarian",
                         "Europe",
                         "1800-1900",
                         "-12",
                         "45444"};
// Unset values stay as empty fields, four filled and seven empty, so the row has the same eleven
// columns as the header.
const Row kNoLabelRow = {"2027-01-02", "03:04:05", "7100.5", "USB", "", "", "", "", "", "", ""};

TEST_F(LogFiles, BothFilesReadBackFieldByField) {
  const auto first = log_reception(heard_with_details(), ".");
  ASSERT_TRUE(first) << first.reason();
  EXPECT_EQ(*first, "Logged 5975 kHz BBC.");
  // An empty directory name means the current directory, as "." does: this record must turn up
  // second in the same two files.
  const auto second = log_reception(heard_without_label(), "");
  ASSERT_TRUE(second) << second.reason();
  EXPECT_EQ(*second, "Logged 7100.5 kHz.");

  const std::string adi = read_file("MERIDAN.ADI");
  // Without the cast, a byte of 0x80 or more is negative where char is signed, and would pass the
  // comparison.
  for (const char c : adi) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "not ASCII";
  const auto adif = read_adif(adi);
  ASSERT_TRUE(adif.ok) << adif.error << "\n" << adi;
  EXPECT_EQ(adif.header.at("ADIF_VER"), "3.1.4");
  EXPECT_EQ(adif.header.at("PROGRAMID"), "MERIDAN");
  EXPECT_FALSE(adif.header.at("PROGRAMVERSION").empty());
  // The header takes its timestamp from the first reception logged, 2026-12-25 18:05:09, not from
  // the clock, and the second append leaves it as it was.
  EXPECT_EQ(adif.header.at("CREATED_TIMESTAMP"), "20261225 180509");
  ASSERT_EQ(adif.records.size(), 2u);
  EXPECT_EQ(adif.records[0], kDetailsRecord);
  EXPECT_EQ(adif.records[1], kNoLabelRecord);

  const auto csv = read_csv(read_file("MERIDAN.CSV"));
  ASSERT_TRUE(csv.ok) << csv.error;
  EXPECT_EQ(csv.rows, (std::vector<Row>{kCsvHeader, kDetailsRow, kNoLabelRow}));
}

TEST_F(LogFiles, BandsAndModesAsAdifNamesThem) {
  struct Case {
    long long hz;
    const char* band;  // nullptr: none
  };
  // Band edges belong to the band: 137'800 Hz is still 2190m while 137'900 is in none, and
  // 7'300'000 is 40m while 10 Hz more is outside. The gaps between bands, such as 9'500'000, give
  // no name.
  for (const Case& c : {Case{135'700, "2190m"}, Case{137'800, "2190m"}, Case{137'900, nullptr},
                        Case{475'000, "630m"}, Case{1'800'000, "160m"}, Case{5'060'000, "60m"},
                        Case{5'975'000, nullptr}, Case{7'300'000, "40m"}, Case{7'300'010, nullptr},
                        Case{9'500'000, nullptr}, Case{14'350'000, "20m"}, Case{21'450'000, "15m"},
                        Case{29'700'000, "10m"}, Case{33'999'000, nullptr}}) {
    const auto band = adif_band(c.hz);
    if (c.band == nullptr) {
      EXPECT_FALSE(band) << c.hz << " Hz is in " << *band;
    } else {
      EXPECT_EQ(band.value_or("none"), c.band) << c.hz << " Hz";
    }
  }
  // Each band must end below the start of the next, with no shared edge. As both edges are
  // inclusive, a shared one would put a frequency in two bands and make the answer depend on the
  // search order.
  for (std::size_t i = 1; i < std::size(kAdifBands); ++i) {
    EXPECT_LT(kAdifBands[i - 1].high_hz, kAdifBands[i].low_hz) << kAdifBands[i].name;
  }
  EXPECT_EQ(adif_mode("USB")->mode, "SSB");
  EXPECT_EQ(adif_mode("LSB")->submode, "LSB");
  EXPECT_EQ(adif_mode("FAX")->mode, "FAX");
  EXPECT_EQ(adif_mode("FAX")->submode, "");
  // A mode without an ADIF name gives an empty result, so a caller must test it before reading
  // mode or submode.
  EXPECT_FALSE(adif_mode("WFM"));
}

TEST_F(LogFiles, SinpoCodes) {
  struct Case {
    const char* typed;
    const char* code;    // nullptr: none
    const char* reason;  // nullptr: accepted
  };
  // There are three outcomes: a code, no code, or a refusal with a reason. Blank input is accepted
  // as no code. Spaces are trimmed at the ends only, so " 11111 " passes, while "45 44" has the
  // right length and is refused for its inner space. The range message names the offending digit,
  // 0 in "45064".
  for (const Case& c : {
           Case{"45444", "45444", nullptr},
           Case{" 11111 ", "11111", nullptr},
           Case{"", nullptr, nullptr},
           Case{"   ", nullptr, nullptr},
           Case{"4544", nullptr, "A SINPO code has five digits, not 4."},
           Case{"454445", nullptr, "A SINPO code has five digits, not 6."},
           Case{"45a44", nullptr, "A SINPO code is digits only."},
           Case{"45 44", nullptr, "A SINPO code is digits only."},
           Case{"45064", nullptr, "Each SINPO digit is 1 to 5, not 0."},
           Case{"95444", nullptr, "Each SINPO digit is 1 to 5, not 9."},
       }) {
    const auto sinpo = parse_sinpo(c.typed);
    if (c.reason != nullptr) {
      EXPECT_FALSE(sinpo) << c.typed;
      EXPECT_EQ(sinpo.reason(), c.reason) << c.typed;
      continue;
    }
    ASSERT_TRUE(sinpo) << c.typed << ": " << sinpo.reason();
    // The outer result says whether the text was accepted, the inner optional whether it held a
    // code, so "none" here means accepted but blank.
    EXPECT_EQ(sinpo->value_or("none"), c.code == nullptr ? "none" : c.code) << c.typed;
  }
}

// What other writers left at the end of MERIDAN.ADI: the record they were writing is read as
// one of its own (flagged when it was cut), and the appended record whole.
TEST_F(LogFiles, AdifLeftUnfinishedByAnotherWriter) {
  const Fields bbc = {{"CALL", "BBC"}};
  const Fields flag = {{"APP_MERIDAN_INCOMPLETE", "Y"}};
  // Takes its argument by value, so the caller's fields are untouched and the flag is added to a
  // copy.
  const auto with_flag = [&flag](Fields fields) {
    fields.insert(flag.begin(), flag.end());
    return fields;
  };
  struct Case {
    const char* name;
    std::string text;
    std::vector<Fields> before;  // the records read before the appended one
  };
  // A cut field is completed by what its tag promised. "<CALL:5>RA" has two of five bytes, so
  // three spaces follow; "<NAME:4" gets four spaces; a name without a length becomes an empty
  // field. A record whose <EOR> was merely cut lost no data and carries no flag, whereas one with
  // no <EOR> begun is flagged even if its fields are whole. In the first case "A<eor>" is six
  // bytes of data, so only the length, not a search for <eor>, finds the record's end.
  const Case cases[] = {
      {"lower case names, <EOR> in data, no line end",
       "<call:6>A<eor><qso_date:8>20260101<eor>",
       {{{"CALL", "A<eor>"}, {"QSO_DATE", "20260101"}}}},
      {"cut in data", "<CALL:3>BBC<EOR>\n<CALL:5>RA", {bbc, with_flag({{"CALL", "RA   "}})}},
      {"cut in a name", "<CALL:3>BBC<EOR>\n<NAM", {bbc, with_flag({{"NAM", ""}})}},
      {"cut after the colon", "<CALL:3>BBC<EOR>\n<NAME:", {bbc, with_flag({{"NAME", ""}})}},
      {"cut in the length", "<CALL:3>BBC<EOR>\n<NAME:4", {bbc, with_flag({{"NAME", "    "}})}},
      {"cut in the type", "<CALL:3>BBC<EOR>\n<NAME:2:S", {bbc, with_flag({{"NAME", "  "}})}},
      {"cut after '<'", "<CALL:3>BBC<EOR>\n<", {bbc, flag}},
      {"fields without <EOR>",
       "<CALL:3>BBC<EOR>\n<CALL:3>DW ",
       {bbc, with_flag({{"CALL", "DW "}})}},
      {"cut in <EOR>", "<CALL:3>BBC<EOR", {bbc}},
      {"a header cut short", "log\n<ADIF_VER:5>3.1.4\n<PROGRAMID:3>XY", {}},
      {"text alone", "notes\n", {}},
  };
  for (const Case& c : cases) {
    write_file("MERIDAN.ADI", c.text);
    const auto logged = log_reception(heard_with_details(), ".");
    ASSERT_TRUE(logged) << c.name << ": " << logged.reason();
    const std::string now = read_file("MERIDAN.ADI");
    // The old text must remain as an exact prefix: the repair is made by adding bytes after it,
    // never by changing what another program wrote.
    EXPECT_EQ(now.substr(0, c.text.size()), c.text) << c.name << ": rewritten";
    const auto adif = read_adif(now);
    ASSERT_TRUE(adif.ok) << c.name << ": " << adif.error << "\n" << now;
    std::vector<Fields> expected = c.before;
    expected.push_back(kDetailsRecord);
    EXPECT_EQ(adif.records, expected) << c.name << "\n" << now;
  }
  // The header cut short keeps what it had; text alone becomes the header's preamble.
  write_file("MERIDAN.ADI", "notes\n");
  ASSERT_TRUE(log_reception(heard_with_details(), "."));
  EXPECT_EQ(read_adif(read_file("MERIDAN.ADI")).header.at("PROGRAMID"), "MERIDAN");
  // A length no padding should answer is refused, and the CSV file is left alone.
  write_file("MERIDAN.ADI", "<CALL:99999999>x");
  // The loop above left a CSV file behind; without removing it, the last check could not show that
  // the refused call created none.
  std::filesystem::remove("MERIDAN.CSV");
  const auto refused = log_reception(heard_with_details(), ".");
  ASSERT_FALSE(refused);
  // rfind with position 0 tests for a prefix, so the wording of the detail after it is left open.
  EXPECT_EQ(refused.reason().rfind("Could not add to MERIDAN.ADI: ", 0), 0u) << refused.reason();
  EXPECT_EQ(read_file("MERIDAN.ADI"), "<CALL:99999999>x");
  EXPECT_FALSE(std::filesystem::exists("MERIDAN.CSV"));
}

TEST_F(LogFiles, CsvLeftUnfinishedByAnotherWriter) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Row> before;
  };
  // An open quote is closed, so the line break inside stays part of the field "d\r\ne". After a
  // lone CR only the LF is missing, and no empty row may appear. A file that already has content
  // gets no header row, even though its columns differ from ours.
  const Case cases[] = {
      {"no line end", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"a quoted field left open", "a,b\r\nc,\"d\r\ne", {{"a", "b"}, {"c", "d\r\ne"}}},
      {"cut between CR and LF", "a,b\r", {{"a", "b"}}},
      {"LF line ends", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
  };
  for (const Case& c : cases) {
    write_file("MERIDAN.CSV", c.text);
    ASSERT_TRUE(log_reception(heard_with_details(), ".")) << c.name;
    const std::string now = read_file("MERIDAN.CSV");
    EXPECT_EQ(now.substr(0, c.text.size()), c.text) << c.name << ": rewritten";
    const auto csv = read_csv(now);
    ASSERT_TRUE(csv.ok) << c.name << ": " << csv.error;
    std::vector<Row> expected = c.before;
    expected.push_back(kDetailsRow);
    EXPECT_EQ(csv.rows, expected) << c.name;
  }
}

TEST_F(LogFiles, NamesThatAreNoRegularFileAreRefused) {
  // Opening a FIFO for writing alone waits until some process reads it, so a writer that opened it
  // that way would hang here instead of returning the refusal.
  ASSERT_EQ(::mkfifo("MERIDAN.ADI", 0600), 0);
  const auto fifo = log_reception(heard_with_details(), ".");
  ASSERT_FALSE(fifo);
  EXPECT_EQ(fifo.reason(), "Could not add to MERIDAN.ADI: It is no regular file.");
  std::filesystem::remove("MERIDAN.ADI");
  std::filesystem::create_directory("MERIDAN.CSV");
  const auto directory = log_reception(heard_with_details(), ".");
  ASSERT_FALSE(directory);
  EXPECT_EQ(directory.reason().rfind("Could not add to MERIDAN.CSV: ", 0), 0u);
  // A link to /dev/null takes the record and keeps nothing.
  std::filesystem::remove("MERIDAN.CSV");
  std::filesystem::create_symlink("/dev/null", "MERIDAN.CSV");
  EXPECT_TRUE(log_reception(heard_with_details(), "."));
}

// SIGKILL at random moments of a stream of appends: after each kill the next append reads
// back whole, and every record before it is either whole or flagged as cut.
TEST_F(LogFiles, KilledWhileAppendingTheNextAppendContinues) {
  // The fixed seed repeats the same delays in each run, though where a kill lands in an append
  // still depends on scheduling.
  std::mt19937 generator(2812);
  std::uniform_int_distribution<int> delay(0, 10000);
  for (int round = 0; round < 20; ++round) {
    const pid_t child = ::fork();
    if (child == 0) {
      // The count is meant to outlast the longest delay of 10 ms, so that the kill finds the child
      // at work. Should the loop end, _exit leaves without running the test program's own exit
      // handlers in the copy.
      for (int i = 0; i < 100000; ++i) (void)log_reception(heard_with_details(), ".");
      ::_exit(0);
    }
    // A failed fork returns -1, and kill with -1 would signal every process the user may signal,
    // so the test must stop before that line.
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(generator)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child has been reaped by now, so nothing else is writing. Logging the other reception
    // lets the parent's records be told from the child's when they are counted.
    const auto logged = log_reception(heard_without_label(), ".");
    ASSERT_TRUE(logged) << logged.reason();
  }
  const std::string adi = read_file("MERIDAN.ADI");
  const auto adif = read_adif(adi);
  ASSERT_TRUE(adif.ok) << adif.error;
  int ours = 0;
  for (const Fields& record : adif.records) {
    if (record.count("APP_MERIDAN_INCOMPLETE") != 0) continue;
    if (record == kNoLabelRecord) {
      ++ours;
    } else {
      EXPECT_EQ(record, kDetailsRecord);
    }
  }
  // One per round: a smaller count means a later append or kill damaged a finished record, a
  // larger one that a record was written twice.
  EXPECT_EQ(ours, 20);
  EXPECT_EQ(adif.records.back(), kNoLabelRecord);
  const auto csv = read_csv(read_file("MERIDAN.CSV"));
  ASSERT_TRUE(csv.ok) << csv.error;
  EXPECT_EQ(csv.rows.front(), kCsvHeader);
  EXPECT_EQ(csv.rows.back(), kNoLabelRow);
  // A cut CSV row has no flag to know it by, so the rows between are not compared; only the
  // header, the last row and the number of the parent's rows are certain.
  EXPECT_EQ(std::count(csv.rows.begin(), csv.rows.end(), kNoLabelRow), 20);
  std::cout << adif.records.size() << " records after 20 kills\n";
}

}  // namespace
}  // namespace meridan
