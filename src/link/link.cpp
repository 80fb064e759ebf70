// Placeholder until the link lands.
#include "link/link.h"
namespace meridan {
std::string* CommandMemory::slot(char letter) {
  switch (letter) {
    case 'A': return &a;
    case 'B': return &b;
    case 'C': return &c;
    case 'D': return &d;
    case 'E': return &e;
    case 'F': return &f;
    case 'G': return &g;
    case 'I': return &i;
    default: return nullptr;
  }
}
void Link::send_string(std::string_view text) { device_.write(text); }
void Link::send_command(std::string_view command) {
  if (command.empty()) return;
  if (std::string* s = memory_.slot(command[0])) *s = std::string(command);
  send_string(command);
  if (command[0] == 'H') resend_settings();
}
void Link::resend_settings() {
  for (const std::string* s : {&memory_.a, &memory_.b, &memory_.d, &memory_.f, &memory_.g, &memory_.i})
    send_string(*s);
}
}  // namespace meridan
