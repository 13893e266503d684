/* The sequential floor of reading tags: only the system calls a tag reader cannot avoid, one
 * file after the other. Per file: open, read the ID3v2 header and the tag it announces, read
 * the first audio frame's header behind it, close. Prints nothing but a count, so the time is
 * the calls'. Usage: floor_reader FILE... */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static unsigned char Tag[1 << 24];
  unsigned long Read = 0;
  for (int I = 1; I < argc; ++I) {
    const int Fd = open(argv[I], O_RDONLY | O_CLOEXEC);
    if (Fd < 0) continue;
    unsigned char Header[10];
    long Size = 0;
    if (read(Fd, Header, sizeof Header) == (ssize_t)sizeof Header && Header[0] == 'I' && Header[1] == 'D' &&
        Header[2] == '3') {
      Size = ((long)(Header[6] & 0x7F) << 21) | ((long)(Header[7] & 0x7F) << 14) | ((long)(Header[8] & 0x7F) << 7) |
             (Header[9] & 0x7F);
      if (Size > (long)sizeof Tag) Size = sizeof Tag;
      if (read(Fd, Tag, (size_t)Size) == Size) Read += (unsigned long)Size;
      Size += 10;
    }
    unsigned char Frame[4];
    if (pread(Fd, Frame, sizeof Frame, Size) == (ssize_t)sizeof Frame && Frame[0] == 0xFF) ++Read;
    close(Fd);
  }
  printf("%lu\n", Read);
  return 0;
}
