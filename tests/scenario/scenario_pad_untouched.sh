#!/usr/bin/env bash
# Opening and closing the name input pad is no edit: a teacher opens the
# pad on a data file, closes it without typing and closes the program, which
# saves without asking; the data file is the same byte for byte.
#   scenario_pad_untouched.sh PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR
source "${BASH_SOURCE[0]%/*}/scenario-common.sh" || exit 1

data=$home/school.meb
cp "$testdata/data_full_school.meb" "$data"
write_settings "$data" </dev/null

start_x
start_program '^ツバサ \[school\.meb\]$'
open_pad
close_pad
stamp=$(file_stamp "$data")
close_window "$designer"
wait_program_end
check "the close writes the data file" stamp_differs "$data" "$stamp"
check "with the names as they were" same_file "$testdata/data_full_school.meb" "$data"
check "and leaves no recovery" test ! -e "$home/recovery.meb"
finish
