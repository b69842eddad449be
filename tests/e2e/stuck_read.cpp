// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Preloaded into the program by the surroundings test: an fread from a file whose real path
// runs through a folder named "stuck" never returns, as a read from a hung network share. It
// holds the stream's lock meanwhile, as the C library's fread does while the kernel reads.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>

extern "C" std::size_t fread(void* buffer, std::size_t size, std::size_t count, std::FILE* stream)
{
    const std::string link = "/proc/self/fd/" + std::to_string(fileno(stream));
    char path[4096] = {};
    if (readlink(link.c_str(), path, sizeof path - 1) > 0
        && std::strstr(path, "/stuck/") != nullptr) {
        flockfile(stream);
        for (;;)
            pause();
    }
    using real_fread = std::size_t (*)(void*, std::size_t, std::size_t, std::FILE*);
    static const auto real = reinterpret_cast<real_fread>(dlsym(RTLD_NEXT, "fread"));
    return real(buffer, size, count, stream);
}
