// The I/O floor of a conversion: reads SampleTest.xml whole into one buffer
// advised for huge pages and writes the same number of bytes to wynik.tex in
// large writes. No converter can take less time than this.
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main()
{
    int in = open("SampleTest.xml", O_RDONLY);
    struct stat info;
    if (in < 0 || fstat(in, &info) != 0)
        return 1;
    const size_t size = static_cast<size_t>(info.st_size);
    const size_t huge = 2u << 20;
    char* buffer = static_cast<char*>(std::aligned_alloc(huge, (size + huge) / huge * huge));
    if (!buffer)
        return 1;
    madvise(buffer, (size + huge) / huge * huge, MADV_HUGEPAGE);
    for (size_t done = 0; done < size;) {
        ssize_t got = read(in, buffer + done, size - done);
        if (got <= 0)
            return 1;
        done += static_cast<size_t>(got);
    }
    close(in);

    int out = open("wynik.tex", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        return 1;
    for (size_t done = 0; done < size;) {
        size_t chunk = size - done < (8u << 20) ? size - done : (8u << 20);
        ssize_t put = write(out, buffer + done, chunk);
        if (put <= 0)
            return 1;
        done += static_cast<size_t>(put);
    }
    std::free(buffer);
    return close(out) == 0 ? 0 : 1;
}
