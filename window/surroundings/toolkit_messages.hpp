// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The toolkit's own warnings and notes, kept off the error output.
#pragma once

/// Keeps the toolkit's own warnings and notes off the error output, which carries failure
/// reports only, unless QT_LOGGING_RULES asks for them.
void keep_toolkit_notes_off_error_output();
