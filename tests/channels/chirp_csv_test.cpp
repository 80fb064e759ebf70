// meridan-channels export and import: the round trip is exact, a file CHIRP saved imports,
// and a file with a bad line is refused with the line's number before anything changes.
#include "channels/chirp_csv.h"

#include <filesystem>
#include <sstream>

#include "channels/channels_run.h"
#include "support/scratch_directory.h"

namespace meridan {
namespace {

using testing::read_file;
using testing::write_file;
using ChannelsTool = testing::ScratchDirectory;

// Every mode, each optional setting present and absent, the range's ends.
const std::string kStored =
    "000 F00009000 D0 B0 G0 A0\n"
    "001 F00594903 D1 B1 G1 A1\n"
    "007 F00710000 D2 B2 G2\n"
    "042 F01423050 D3 B3\n"
    "100 F00113000 D4\n"
    "150 F02700000 D5 G1 A1\n"
    "199 F03399900 D6 B2 G0 A0\n";

// What one run of the tool left behind. The tests below expect status 0 for work done, 1 for a
// file that was refused and 2 for a command line the tool cannot use.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Calls the tool's main function in the test's own process, with string streams in place of its
// two outputs. The arguments start at the verb, with no program name before it.
ToolRun run(std::vector<std::string> arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = channels_main(arguments, out, err);
  return {status, out.str(), err.str()};
}

// Goes from MERIDAN.CHN to a.csv, back to MERIDAN.CHN and out to b.csv, comparing both kinds of
// file byte for byte, so a setting lost or invented in either direction shows up.
TEST_F(ChannelsTool, ExportImportExportIsIdentical) {
  write_file("MERIDAN.CHN", kStored);
  const ToolRun exported = run({"export", "a.csv"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, "Exported 7 channels to a.csv.\n");
  const std::string csv = read_file("a.csv");
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")), kChirpHeader);
  // FAX goes to CHIRP as USB, with what CHIRP has no column for in the comment.
  EXPECT_NE(csv.find("\r\n199,,33.999000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,USB,5.00,,,"
                     "meridan: mode=FAX bw=NARROW agc=SLOW att=OFF,,,,\r\n"),
            std::string::npos)
      << csv;
  // Channel 100 holds only a mode, so its comment field stays empty instead of listing defaults.
  // The F digits count 10 Hz steps: F00113000 is 113000 steps, or 1.130000 MHz.
  EXPECT_NE(csv.find("\r\n100,,1.130000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,,,,,,"
                     "\r\n"),
            std::string::npos);
  // With the stored file gone, the comparison after the import can only pass on what the import
  // wrote.
  std::filesystem::remove("MERIDAN.CHN");
  const ToolRun imported = run({"import", "a.csv"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "Imported 7 channels into MERIDAN.CHN.\n");
  EXPECT_EQ(read_file("MERIDAN.CHN"), kStored);
  ASSERT_EQ(run({"export", "b.csv"}).status, 0);
  EXPECT_EQ(read_file("b.csv"), csv);
}

// A file CHIRP itself saved after loading an export (its older layout of 18 columns, CR LF),
// then edited as a listener would: LF line ends, a name, CHIRP's narrow modes, a comment of
// the listener's own, a FAX channel whose mode was changed in CHIRP.
TEST_F(ChannelsTool, FilesChirpAndSpreadsheetsWriteImport) {
  const std::string saved = read_file(MERIDAN_TEST_DATA "/chirp_saved.csv");
  ASSERT_FALSE(saved.empty());
  write_file("saved.csv", saved);
  const ToolRun imported = run({"import", "saved.csv"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(read_file("MERIDAN.CHN"),
            "000 F00594903 D4 B0 G0 A0\n"
            "007 F00710000 D2 B1 G1 A1\n"
            "012 F01200000 D6 B2 G2\n"
            "199 F03399900 D1\n");
  // A byte order mark, five columns and a blank last line must all be accepted. Channel 3 has a
  // unit after its number and a quoted comma in its comment. Channel 5's comment still says FAX,
  // but an exported FAX row has USB in the Mode column; LSB there means the mode was changed, so
  // LSB (D3) wins while bw=NARROW still gives B2.
  write_file("edited.csv",
             "\xEF\xBB\xBFLocation,Name,Frequency,Mode,Comment\n"
             "3,Shannon,3.023 MHz,NAM,\"weather, every hour\"\n"
             "4,,9.5,NFM,\n"
             "5,,12.000000,LSB,meridan: mode=FAX bw=NARROW\n"
             "\n");
  const ToolRun edited = run({"import", "edited.csv"});
  ASSERT_EQ(edited.status, 0) << edited.err;
  EXPECT_EQ(edited.out,
            "Imported 3 channels into MERIDAN.CHN.\n"
            "MERIDAN's channels keep no names: the Name column was not imported.\n");
  // The import replaces the whole file: channels 0, 7, 12 and 199 from the first import are gone.
  EXPECT_EQ(read_file("MERIDAN.CHN"),
            "003 F00302300 D4\n"
            "004 F00950000 D5\n"
            "005 F01200000 D3 B2\n");
}

TEST_F(ChannelsTool, ABadLineRefusesTheFileWithItsNumber) {
  const std::string header = std::string(kChirpHeader) + "\r\n";
  const std::string good =
      "1,,7.100000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,USB,5.00,,,,,,,\r\n";
  // Builds a row with the header's 21 fields, so that only the value under test can be at fault.
  // The comment goes in as it stands, and a case that needs quotes brings its own.
  const auto line = [](std::string location, std::string frequency, std::string mode,
                       std::string comment) {
    return location + ",," + frequency + ",,0.000000,,88.5,88.5,023,NN,023,Tone->Tone," + mode +
           ",5.00,,," + comment + ",,,,\r\n";
  };
  struct Case {
    std::string bad;
    // The text expected straight after the file's name. It is searched for, not compared whole, so
    // it may stop before the end of the message.
    std::string fault;
  };
  const Case cases[] = {
      {line("250", "7.1", "AM", ""),
       "line 3: the location \"250\" is no MERIDAN channel, which are 0 to 199"},
      {line("x", "7.1", "AM", ""), "line 3: the location \"x\" is no MERIDAN channel"},
      {line("1", "7.2", "AM", ""), "line 3: channel 1 again, after line 2"},
      {line("2", "145.500000", "FM", ""),
       "line 3: 145.500000 MHz is outside the receiver's range, 0.09 to 33.999 MHz"},
      {line("2", "7.100005", "AM", ""),
       "line 3: 7.100005 MHz is not on the receiver's 10 Hz steps"},
      {line("2", "seven", "AM", ""), "line 3: \"seven\" is no frequency in MHz"},
      {line("2", "7.1", "DV", ""),
       "line 3: the mode \"DV\" is none the receiver has (RTTY, CW, USB, LSB, AM, FM)"},
      {line("2", "7.1", "AM", "meridan: bw=HUGE"), "line 3: the comment's \"bw=HUGE\" is none of"},
      {"2,,7.1,,0.0\r\n", "line 3: 5 fields, the header has 21"},
      {line("2", "7.1", "AM", "\"meridan:\r\n bw=WIDE"), "line 3: a quoted field is not closed"},
  };
  write_file("MERIDAN.CHN", kStored);
  for (const Case& c : cases) {
    // Good rows stand on both sides of the bad one, so an import that stored rows as it read them
    // would change MERIDAN.CHN and fail the comparison below.
    write_file("bad.csv", header + good + c.bad + line("9", "9.5", "AM", ""));
    const ToolRun refused = run({"import", "bad.csv"});
    EXPECT_EQ(refused.status, 1) << c.fault;
    EXPECT_NE(refused.err.find("bad.csv " + c.fault), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("Nothing was imported: MERIDAN.CHN is as it was.\n"),
              std::string::npos);
    EXPECT_EQ(read_file("MERIDAN.CHN"), kStored) << c.fault;
  }
  // Every bad line is listed, not only the first.
  write_file("bad.csv", header + line("300", "7.1", "AM", "") + good + line("2", "0.05", "AM", ""));
  const ToolRun both = run({"import", "bad.csv"});
  EXPECT_NE(both.err.find("bad.csv line 2: "), std::string::npos) << both.err;
  EXPECT_NE(both.err.find("bad.csv line 4: "), std::string::npos) << both.err;
  // A file of no channels would empty MERIDAN.CHN: refused too.
  write_file("empty.csv", header);
  EXPECT_EQ(run({"import", "empty.csv"}).status, 1);
  write_file("other.csv", "Name,Frequency\r\nBBC,5.975\r\n");
  EXPECT_NE(run({"import", "other.csv"}).err.find("line 1: the header has no column Location"),
            std::string::npos);
  EXPECT_EQ(read_file("MERIDAN.CHN"), kStored);
}

TEST_F(ChannelsTool, AChannelTheCsvCannotCarryStopsTheExport) {
  // One channel for each fault: an unknown setting, no mode at all, and two modes.
  write_file("MERIDAN.CHN", "005 F00710000 D2 X9\n006 F00710000\n007 F00710000 D2 D3\n");
  const ToolRun refused = run({"export", "a.csv"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "MERIDAN.CHN: channel 5: \"X9\" is no setting a channel keeps.\n"
            "MERIDAN.CHN: channel 6: It holds no mode.\n"
            "MERIDAN.CHN: channel 7: It holds two modes.\n"
            "Nothing was exported.\n");
  // Checks that a refused export leaves no partly written file either.
  EXPECT_FALSE(std::filesystem::exists("a.csv"));
  EXPECT_EQ(run({"export"}).status, 2);
  EXPECT_EQ(run({"send", "a.csv"}).status, 2);
}

}  // namespace
}  // namespace meridan
