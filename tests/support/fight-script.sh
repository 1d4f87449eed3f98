# Sourced by the scripts that record a fight's draw list.
# write_fight_script FRAMES SCROLL_FRAME FILE: an input script in which the
# player sweeps the aim over the band where the cacos rise, fires every 25
# frames, reloads every fifth shot and, from SCROLL_FRAME, scrolls right for
# 40 frames.
write_fight_script() {
  local frames=$1 scroll=$2 file=$3
  awk -v frames="$frames" -v scroll="$scroll" 'BEGIN {
    print 1, "mouse", 320, 200
    for (k = 0; 20 + 25 * k < frames; k++) {
      f = 20 + 25 * k
      print f, "mouse", 60 + (k * 97) % 520, 230 + (k * 41) % 100
      print f, "left 1"; print f + 1, "left 0"
      if (k % 5 == 4) { print f + 24, "right 1"; print f + 25, "right 0" }
    }
    print scroll, "down Right"; print scroll + 40, "up Right"
  }' >"$file"
}
