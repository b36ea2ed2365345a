# Sourced by the build scripts.

# build_jobs MB: one compile job per core, but no more than one per MB megabytes of available memory
# (at least two): a machine without swap kills compilers that run past its memory. scripts/build-report
# prints the peak memory of the heaviest units of the last build, from which MB is chosen.
build_jobs() {
  local per_job_kb=$(($1 * 1024)) jobs mem_jobs
  mem_jobs=$(awk -v per="$per_job_kb" '/MemAvailable/ { print int($2 / per) }' /proc/meminfo)
  jobs=$(nproc)
  if [ "$mem_jobs" -lt "$jobs" ]; then jobs=$mem_jobs; fi
  if [ "$jobs" -lt 2 ]; then jobs=2; fi
  echo "$jobs"
}

# build_compiler: the C++ compiler of every build script, QUELLORY_CXX when set. clang 19 compiles the
# project in about two thirds of g++ 12's time and half its memory, and shares precompiled headers
# across targets; scripts/setup-deps installs it. The code keeps building with g++ 12
# (QUELLORY_CXX=g++).
build_compiler() {
  if [ -n "${QUELLORY_CXX:-}" ]; then
    echo "$QUELLORY_CXX"
  elif command -v clang++-19 >/dev/null; then
    echo clang++-19
  else
    echo g++
  fi
}
