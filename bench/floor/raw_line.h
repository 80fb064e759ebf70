// The serial line of the drag floors: opened as the program opens its own (non-blocking, raw
// 8N1 without flow control, 115200 bit/s), and one frequency command written to it.
#pragma once

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

// The descriptor, or -1 when the device cannot be opened or set.
inline int open_raw_line(const char* path) {
  const int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return -1;
  cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  cfsetispeed(&tio, B115200);
  cfsetospeed(&tio, B115200);
  if (tcsetattr(fd, TCSANOW, &tio) != 0) return -1;
  return fd;
}

// The frequency command of a screen column of the bar of range 1 (100 kHz at column 10, 10 kHz
// a pixel), "F" and eight digits as the program's line sends it, in one write; false when the
// write fails.
inline bool send_column(int fd, int column) {
  char command[16];
  const int length = std::snprintf(command, sizeof command, "F%08d", (column * 10) * 100);
  return write(fd, command, static_cast<size_t>(length)) >= 0;
}
