# Counts the system calls of one strace -ff trace file between pairs of
# "wuq-bench-mark" writes, per unit: awk -v label=L -v n=UNITS -v unit=WORD
/wuq-bench-mark/ { inside = !inside; next }
inside && /^[a-z_0-9]+\(/ { name = $0; sub(/\(.*/, "", name); calls[name]++; total++ }
END {
  printf "%-7s %8.2f system calls per %s:", label, total / n, unit
  for (c in calls) printf " %s %.2f", c, calls[c] / n
  printf "\n"
}
