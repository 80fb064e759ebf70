// The reception log in ADIF 3.1 (MERIDAN.ADI): its header, one record per reception, and what
// goes before a record so that it never joins a record another writer left unfinished.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "log/reception.h"
#include "platform/result.h"

namespace meridan {

struct AdifBand {
  std::string_view name;  // ADIF's Band enumeration
  long long low_hz;       // both edges belong to the band
  long long high_hz;
};

// ADIF 3.1's Band enumeration from 0.1 to 34 MHz, the receiver's range. Only amateur bands
// are in the enumeration: a broadcast band has no ADIF name, and its receptions no BAND.
inline constexpr AdifBand kAdifBands[] = {
    {"2190m", 135'700, 137'800},     {"630m", 472'000, 479'000},
    {"560m", 501'000, 504'000},      {"160m", 1'800'000, 2'000'000},
    {"80m", 3'500'000, 4'000'000},   {"60m", 5'060'000, 5'450'000},
    {"40m", 7'000'000, 7'300'000},   {"30m", 10'100'000, 10'150'000},
    {"20m", 14'000'000, 14'350'000}, {"17m", 18'068'000, 18'168'000},
    {"15m", 21'000'000, 21'450'000}, {"12m", 24'890'000, 24'990'000},
    {"10m", 28'000'000, 29'700'000},
};

// The band the frequency lies in; nothing outside ADIF's bands.
std::optional<std::string_view> adif_band(long long hz);

struct AdifMode {
  std::string_view mode;
  std::string_view submode;  // empty when ADIF wants none
};
// ADIF's MODE and SUBMODE for a mode button's caption (USB and LSB are submodes of SSB);
// nothing for a mode ADIF's enumeration does not know.
std::optional<AdifMode> adif_mode(std::string_view caption);

// One record, "<QSO_DATE:8>20261225 ... <EOR>" and a line end; every field in ASCII, lengths
// in bytes.
std::string adif_record(const Reception& reception);
// The header a new file starts with, created at the reception's time.
std::string adif_header(const UtcTime& created);

// What to write before a record appended to a file that holds `now`: the header for an
// empty file; for a file that ends inside a field, a tag or an unclosed record, the bytes that
// finish the field and close that record on its own, flagged <APP_MERIDAN_INCOMPLETE:1>Y, so
// a reader reads it as one record and the next record whole. Refused when the file ends in
// a field whose length runs far past its end (no padding can sensibly close it).
Result<std::string> adif_continuation(std::string_view now, const UtcTime& created);

}  // namespace meridan
