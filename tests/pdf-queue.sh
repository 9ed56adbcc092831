# Shared by the tests that print through the cups-pdf queue (sourced).
# find_pdf_queue: the cups-pdf print queue, if there is one that takes jobs.
# Sets $queue (empty when there is none) and $spool (the folder its files
# go to, made if missing); fails when there is none or it takes no jobs.
find_pdf_queue() {
  spool=""
  queue=$(timeout 10 lpstat -v 2>/dev/null | sed -n 's/^device for \([^:]*\): cups-pdf:.*/\1/p' | head -1)
  [ -n "$queue" ] && timeout 10 lpstat -p "$queue" 2>/dev/null | grep -q 'enabled' || return 1
  local user_home pattern
  user_home=$(getent passwd "$(id -un)" | cut -d: -f6)
  pattern=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -1)
  pattern=${pattern:-'${HOME}/PDF'}
  spool=${pattern//\$\{HOME\}/$user_home}
  spool=${spool//\$\{USER\}/$(id -un)}
  mkdir -p "$spool" 2>/dev/null || true
}
