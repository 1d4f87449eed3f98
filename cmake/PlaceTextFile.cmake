# Copies a text file into the game folder, on Windows with Windows line ends
# (CR LF):
#   cmake -DIN=<file> -DOUT=<file> -DWINDOWS=<true or false> -P PlaceTextFile.cmake
file(READ "${IN}" text)
if(WINDOWS)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
endif()
file(WRITE "${OUT}" "${text}")
