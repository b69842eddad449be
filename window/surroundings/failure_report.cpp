// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Failures reported on the error output, the program's only log.
#include "window/surroundings/surroundings.hpp"

#include "motor/line_output.hpp"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <unistd.h>

#include <memory>

void report_failure(const std::string& what)
{
    // Unbuffered, so that a failed write before (a closed pipe) cannot hold this one back;
    // when standard error itself fails there is nowhere left to say so.
    (void)motor::write_line(STDERR_FILENO, "motor-control: " + what);
}

std::string readable(const std::string& file_name)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, void (*)(UConverter*)> utf8(
        ucnv_open("UTF-8", &status), ucnv_close);
    ucnv_setToUCallBack(
        utf8.get(), UCNV_TO_U_CALLBACK_ESCAPE, UCNV_ESCAPE_C, nullptr, nullptr, &status);
    // Each byte gives at most four characters ("\xE9"); then back to UTF-8.
    std::u16string text(file_name.size() * 4, u'\0');
    const int32_t length = ucnv_toUChars(utf8.get(), text.data(), static_cast<int32_t>(text.size()),
        file_name.data(), static_cast<int32_t>(file_name.size()), &status);
    std::string shown(static_cast<std::size_t>(length) * 3, '\0');
    int32_t shown_length = 0;
    u_strToUTF8(shown.data(), static_cast<int32_t>(shown.size()), &shown_length, text.data(),
        length, &status);
    if (U_FAILURE(status))
        return file_name;
    shown.resize(static_cast<std::size_t>(shown_length));
    return shown;
}
