#!/usr/bin/env bash
# Lists the C and C++ sources tracked by git that clang-format would change
# under the .clang-format at the root, and fails when there is any.
#   check_format.sh            every tracked source
#   CLANG_FORMAT=... check_format.sh   another clang-format (14 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$format" >/dev/null; then
  echo "check_format.sh: $format not found (scripts/deps.sh test installs it)" >&2
  exit 2
fi

unformatted=()
while IFS= read -r -d '' file; do
  formatted=$("$format" --style=file "$file" | base64) || {
    echo "check_format.sh: $format failed on $file" >&2
    exit 2
  }
  [[ $formatted == "$(base64 <"$file")" ]] || unformatted+=("$file")
done < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')

if [[ ${#unformatted[@]} -gt 0 ]]; then
  echo "Not formatted (${#unformatted[@]} files; fix with: $format -i --style=file FILE...):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
