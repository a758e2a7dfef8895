# Copies each shipped file (SRC|DST pairs in PAIRS) into the runnable folder unless a file
# is already there: those are the player's own, written by the game.
foreach(pair IN LISTS PAIRS)
  string(REPLACE "|" ";" ends "${pair}")
  list(GET ends 0 src)
  list(GET ends 1 dst)
  if(NOT EXISTS "${dst}")
    file(COPY_FILE "${src}" "${dst}")
  endif()
endforeach()
