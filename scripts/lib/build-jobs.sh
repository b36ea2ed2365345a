# Sourced by the build scripts. build_jobs MB: one compile job per core, but no more than one per MB
# megabytes of available memory (at least two): a machine without swap kills compilers that run past
# its memory.
build_jobs() {
  local per_job_kb=$(($1 * 1024)) jobs mem_jobs
  mem_jobs=$(awk -v per="$per_job_kb" '/MemAvailable/ { print int($2 / per) }' /proc/meminfo)
  jobs=$(nproc)
  if [ "$mem_jobs" -lt "$jobs" ]; then jobs=$mem_jobs; fi
  if [ "$jobs" -lt 2 ]; then jobs=2; fi
  echo "$jobs"
}
