// Lines of other protocols that reach the port: a web page can make a browser send an HTTP
// request to a local port, with a body of rigctld commands. Such a connection is closed
// before any of its lines is carried out.
#pragma once

#include <string_view>

namespace meridan {

// True for an HTTP request line ("GET / HTTP/1.1", "POST ...") or a header line ("Host: x",
// "Content-Type: text/plain"): nothing a rigctld client ever sends.
bool looks_like_http(std::string_view line);

}  // namespace meridan
