#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What changed from `before` to `after`, line by line, as a unified diff that patch applies:
// the headers "--- a/NAME" and "+++ b/NAME", then hunks "@@ -l,n +l,n @@" with `context`
// unchanged lines around each change, numbered and merged as GNU diff -u does, and
// "\ No newline at end of file" after a last line without a line break. A name holding
// spaces, control characters, a double quote or a backslash is quoted with C escapes, as
// git quotes names, so that patch reads it whole.
// Empty when the texts are the same.
//
// Lines the texts begin and end with alike are set aside first; what is left between is
// compared with Myers' algorithm, which is quick when few lines differ, as when colours are
// written into a page. Past a bound on the work (far more differing lines than that), the
// lines left are shown as all removed and all added: still a diff that applies.
std::string UnifiedDiff(std::string_view before, std::string_view after, std::string_view name,
                        std::size_t context = 3);
