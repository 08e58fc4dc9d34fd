#!/usr/bin/env bash
# tev-server against nginx on loopback, in one run, with wrk and 64 keep-alive
# connections: a small static file and a proxied request (both servers proxy
# to the same local back-end, a second nginx instance), plus tev-server's
# cache read alone (nginx has no counterpart). Prints "name value unit" lines
# and a ratio line per compared figure (tev-server / nginx; above 1 is faster
# for rates, slower for latencies).
#
#   bench/bench_tev_server.sh [path/to/tev-server] [seconds per run] [rounds]
#
# Each figure is the median of several rounds, tev-server and nginx taking
# turns going first, so that other work on a shared machine weighs on both
# alike; the load average is printed before and after. A ratio line is the
# median of the rounds' own ratios: the two runs of one round follow each
# other, so a machine that grows slower or faster between rounds moves both
# sides of a round's ratio alike.
#
# nginx runs as the current user from a temporary folder, without an access
# log; tev-server writes its request log to /dev/null.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/bin/tev-server}
duration=${2:-10}
rounds=${3:-5}
connections=64
threads=$(( $(nproc) < 4 ? $(nproc) : 4 ))

for tool in wrk nginx curl; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[ -x "$program" ] || { echo "tev-server not found at $program (build it first)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -INT "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

tev_port=$(free_port); nginx_port=$(free_port); backend_port=$(free_port)

mkdir -p "$work/static" "$work/backend"
head -c 2048 /dev/urandom | base64 -w 76 | head -c 2048 > "$work/static/small.txt"
cp "$work/static/small.txt" "$work/backend/small.txt"
ln -s "$(readlink -f "$program")" "$work/tev-server"

user_line=""
[ "$(id -u)" = 0 ] && user_line="user root;"
# nginx_conf <dir> <server blocks>: one nginx instance of its own per folder.
nginx_conf() {
    mkdir -p "$1/logs"
    cat > "$1/nginx.conf" <<CONF
$user_line
worker_processes auto;
daemon off;
pid $1/nginx.pid;
error_log $1/logs/error.log warn;
events { worker_connections 4096; }
http {
    access_log off;
    sendfile on;
    tcp_nodelay on;
    keepalive_requests 1000000;
    client_body_temp_path $1/body;
    proxy_temp_path $1/proxy;
    fastcgi_temp_path $1/fastcgi;
    uwsgi_temp_path $1/uwsgi;
    scgi_temp_path $1/scgi;
    default_type application/octet-stream;
$2
}
CONF
}
# The back-end is an nginx instance of its own, so that both servers under
# test hand every proxied request to another process alike.
nginx_conf "$work/backend-nginx" "
    server {
        listen 127.0.0.1:$backend_port;
        location / { root $work/backend; try_files /small.txt =404; }
    }"
nginx_conf "$work/nginx" "
    upstream backend { server 127.0.0.1:$backend_port; keepalive 64; }
    server {
        listen 127.0.0.1:$nginx_port;
        location /static/ { alias $work/static/; }
        location /v1/ {
            proxy_pass http://backend;
            proxy_http_version 1.1;
            proxy_set_header Connection \"\";
            proxy_set_header X-Forwarded-For \$proxy_add_x_forwarded_for;
        }
    }"

nginx -p "$work/backend-nginx" -c "$work/backend-nginx/nginx.conf" 2>"$work/backend-nginx/logs/stderr.log" &
pids+=($!)
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" 2>"$work/nginx/logs/stderr.log" &
pids+=($!)
"$work/tev-server" -port="$tev_port" -pid=$$ -pfile="$(basename "$(readlink -f /proc/$$/exe)")" \
    -tevproxy="http://127.0.0.1:$backend_port" >/dev/null 2>"$work/tev.log" &
pids+=($!)

wait_up() {
    for _ in $(seq 100); do
        curl -s -o /dev/null "http://127.0.0.1:$1/static/small.txt" && return 0
        sleep 0.1
    done
    echo "server on port $1 did not come up" >&2; exit 1
}
wait_up "$backend_port"; wait_up "$nginx_port"; wait_up "$tev_port"
for port in "$nginx_port" "$tev_port"; do
    cmp -s <(curl -s "http://127.0.0.1:$port/static/small.txt") "$work/static/small.txt" \
        || { echo "static check failed on $port" >&2; exit 1; }
    cmp -s <(curl -s "http://127.0.0.1:$port/v1/x") "$work/backend/small.txt" \
        || { echo "proxy check failed on $port" >&2; exit 1; }
done
curl -s -d key=bench -d value=cached-value -d time=1h "http://127.0.0.1:$tev_port/cache/set" >/dev/null
curl -s "http://127.0.0.1:$tev_port/cache/get?key=bench" | grep -q '"status":1' \
    || { echo "cache check failed" >&2; exit 1; }

# Runs wrk and prints "<rps> <p50 ms> <p90 ms> <p99 ms>".
measure() {
    wrk -t"$threads" -c"$connections" -d"${duration}s" --latency "$1" | awk '
        function ms(v) {
            if (v ~ /us$/) return substr(v, 1, length(v) - 2) / 1000
            if (v ~ /ms$/) return substr(v, 1, length(v) - 2) + 0
            if (v ~ /s$/)  return substr(v, 1, length(v) - 1) * 1000
            return v
        }
        /Latency Distribution/ { dist = 1; next }
        dist && $1 == "50%" { p50 = ms($2) }
        dist && $1 == "90%" { p90 = ms($2) }
        dist && $1 == "99%" { p99 = ms($2); dist = 0 }
        /^Requests\/sec:/ { rps = $2 }
        /Non-2xx or 3xx responses/ { bad = $NF }
        END { if (bad) print "non-2xx: " bad > "/dev/stderr"; printf "%s %s %s %s\n", rps, p50, p90, p99 }'
}

report() { # name rps p50 p90 p99
    printf '%s_rps %.0f req/s\n' "$1" "$2"
    printf '%s_latency_p50 %.3f ms\n%s_latency_p90 %.3f ms\n%s_latency_p99 %.3f ms\n' "$1" "$3" "$1" "$4" "$1" "$5"
}
# paired "<tev values>" "<nginx values>": the ratio of each round, tev / nginx.
paired() {
    paste -d' ' <(tr ' ' '\n' <<<"$1" | grep .) <(tr ' ' '\n' <<<"$2" | grep .) |
        awk '$2 > 0 { printf " %.4f", $1 / $2 }'
}
ratio() { # name "<tev values>" "<nginx values>" unit
    local each
    each=$(paired "$2" "$3")
    printf 'ratio_%s %.2f %s (rounds:%s)\n' "$1" "$(median <<<"$each")" "$4" "$each"
}

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "load_before $(load | tr ' ' '/') 1/5/15min"
for case in static proxy; do
    path=/static/small.txt
    [ "$case" = proxy ] && path=/v1/x
    declare -A fig=()
    for round in $(seq "$rounds"); do
        order="tev nginx"
        [ $((round % 2)) = 0 ] && order="nginx tev"
        for server in $order; do
            port=$tev_port
            [ "$server" = nginx ] && port=$nginx_port
            read -r rps p50 p90 p99 < <(measure "http://127.0.0.1:$port$path")
            fig[$server.rps]+=" $rps"; fig[$server.p50]+=" $p50"; fig[$server.p90]+=" $p90"; fig[$server.p99]+=" $p99"
        done
    done
    for server in tev nginx; do
        report "${server}_$case" "$(median <<<"${fig[$server.rps]}")" "$(median <<<"${fig[$server.p50]}")" \
            "$(median <<<"${fig[$server.p90]}")" "$(median <<<"${fig[$server.p99]}")"
    done
    echo "rounds_${case}_rps tev:${fig[tev.rps]} nginx:${fig[nginx.rps]}"
    ratio "${case}_rps" "${fig[tev.rps]}" "${fig[nginx.rps]}" "tev/nginx"
    ratio "${case}_latency_p99" "${fig[tev.p99]}" "${fig[nginx.p99]}" "tev/nginx"
    unset fig
done

read -r c_rps c50 c90 c99 < <(measure "http://127.0.0.1:$tev_port/cache/get?key=bench")
report tev_cache_get "$c_rps" "$c50" "$c90" "$c99"
echo "load_after $(load | tr ' ' '/') 1/5/15min"
