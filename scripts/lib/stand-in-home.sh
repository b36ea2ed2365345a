# Sourced by scripts/run and its tests: the stand-in service as the user's data home on this machine.
#
# stand_in_home_dir: where the service keeps its database and port by default.
stand_in_home_dir() {
  echo "${XDG_DATA_HOME:-$HOME/.local/share}/Quellory/stand-in-service"
}

# port_answers PORT: whether something accepts connections on 127.0.0.1:PORT.
port_answers() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# start_stand_in SERVICE DIR: makes sure a stand-in service runs on DIR's database and sets `server`
# to its address. The database is DIR/stand-in-service.sqlite (DIR is made private to the user); the
# port is kept in DIR/port and asked for again on the next start, so the app's store, which is kept
# per server address, and its session carry over. When a service already runs on the database (it
# holds the database's lock), that one is joined and `service_pid` stays empty; otherwise the new
# service's process id is in `service_pid`, for the caller to stop.
start_stand_in() {
  local service=$1 dir=$2 database port
  database="$dir/stand-in-service.sqlite"
  mkdir -p "$dir" && chmod 700 "$dir" || return 1
  service_pid=""
  if ! flock -n "$database.lock" true 2>/dev/null; then
    join_stand_in "$dir" && return 0
    echo "run: a stand-in service holds $database but does not answer" >&2
    return 1
  fi
  port=$(cat "$dir/port" 2>/dev/null)
  [[ "$port" =~ ^[0-9]+$ ]] || port=0
  if [ "$port" != 0 ] && port_answers "$port"; then
    echo "run: port $port is taken by another program; the stand-in service takes a new port, so sign in again" >&2
    port=0
  fi
  if ! launch_stand_in "$service" "$port" --database "$database"; then
    # Another run started a service on the same database a moment ago: join it.
    join_stand_in "$dir" && return 0
    echo "run: the stand-in service did not start" >&2
    return 1
  fi
  echo "${server##*:}" >"$dir/port.new" && mv "$dir/port.new" "$dir/port"
}

# launch_stand_in SERVICE PORT [SERVICE OPTIONS...]: starts a service on PORT (0: any free one) and
# waits for it to listen; sets `server` and `service_pid`. Fails when the service ends first.
launch_stand_in() {
  local service=$1 port=$2 url_file
  shift 2
  url_file=$(mktemp)
  "$service" --port "$port" --url-file "$url_file" "$@" &
  service_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$url_file" ] && break
    if ! kill -0 "$service_pid" 2>/dev/null; then
      wait "$service_pid" 2>/dev/null
      service_pid=""
      rm -f "$url_file"
      return 1
    fi
    sleep 0.05
  done
  server=$(head -1 "$url_file")
  rm -f "$url_file"
  [ -n "$server" ] || { echo "run: the stand-in service did not report its address" >&2; return 1; }
}

# join_stand_in DIR: sets `server` to the service that runs on DIR's database, once it answers.
join_stand_in() {
  local port
  for _ in $(seq 1 100); do
    port=$(cat "$1/port" 2>/dev/null)
    if [[ "$port" =~ ^[0-9]+$ ]] && port_answers "$port"; then
      server="http://127.0.0.1:$port"
      echo "run: joining the stand-in service already running at $server"
      return 0
    fi
    sleep 0.05
  done
  return 1
}
