# Sourced by run.sh and test.sh. A renamed, moved or copied clone finds in
# its build folders the caches of the folder they were configured in, which
# CMake refuses to build from: such a cache is set aside for a fresh one.

# The source folder that build folder $1 was configured from; empty for none.
cache_source() { sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt" 2>/dev/null || true; }

# "--fresh" when build folder $1 holds the cache of a folder other than $2.
fresh_option() {
  local source
  source=$(cache_source "$1")
  if [ -n "$source" ] && ! [ "$source" -ef "$2" ]; then echo --fresh; fi
}
