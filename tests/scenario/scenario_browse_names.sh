#!/usr/bin/env bash
# Looking through the name input pad changes no name: a teacher opens a data
# file of a whole school, looks at every group and class in the pad in
# several orders (back and forth, closing and opening the pad again), closes
# the pad and saves; the data file is the same byte for byte, and again
# after the program closes.
#   scenario_browse_names.sh PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR [roster]
# With "roster", each grade and the special-support group has a roster file,
# so the pad is in picking mode beside the roster window.
source "${BASH_SOURCE[0]%/*}/scenario-common.sh" || exit 1
variant=${4:-}

data=$home/school.meb
cp "$testdata/data_full_school.meb" "$data"
if [ "$variant" = roster ]; then
  write_settings "$data" <<INI
[名簿]
1年=$testdata/roster_grade1.csv
2年=$testdata/roster_grade2_utf8_bom.csv
3年=$testdata/roster_grade3_utf8.csv
4年=$testdata/roster_support_class.csv
INI
else
  write_settings "$data" </dev/null
fi

# Steps through the pad: gN clicks group button N (0 1年 … 3 生徒会,
# 4 特別支援), tN the class tab N of the group shown; each waits until the
# pad shows it.
browse() { # STEP...
  local step group=0
  for step in "$@"; do
    case $step in
      g*) group=${step#g}; choose_group "$group" ;;
      t*) choose_tab "$group" "${step#t}" ;;
    esac
  done
}

start_x
start_program '^ツバサ \[school\.meb\]$'

# The file has 4, 3 and 3 classes in grades 1 to 3.
open_pad
browse t1 t2 t3 t0 t3 t1 g1 t1 t2 t0 t2 g2 t2 t1 t0 g3 g4 g3 g0 g4 g2 t1 g1 t2 g0 t3
close_pad
open_pad
browse g2 t2 g0 t1 g4 g1 t2 t1 g3 g0 t2 t0
close_pad
open_pad
close_pad

stamp=$(file_stamp "$data")
keys_to "$designer" alt+f s # ファイル → 上書き保存
wait_written "$data" "$stamp"
check "上書き保存 after looking through the pad writes the names as they were" \
  same_file "$testdata/data_full_school.meb" "$data"

close_window "$designer"
wait_program_end
check "closing the program keeps them" same_file "$testdata/data_full_school.meb" "$data"
finish
