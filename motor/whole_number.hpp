// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Reads the text of the delay entry as a whole number of seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace motor {

/// The value of a UTF-8 text that is a whole number: Unicode white space around an optional
/// "+" or "-", then decimal digits of any script with single underscores between them.
/// Anything else, including invalid UTF-8, a NUL or a value outside int64, gives nothing.
std::optional<std::int64_t> read_whole_number(std::string_view utf8);

} // namespace motor
