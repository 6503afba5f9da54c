# Starts or ends Wine's session for the test programs under the environment of the tests'
# emulator (its prefix, and a home whose ALSA default is the null device: WASAPI opens only
# with a sound card or that):
#   cmake -DQD_WINE=... -DQD_WINESERVER=... -DQD_WINE_STEP=start|stop -P cmake/wine_session.cmake
# Wine's server and the service processes its first boot leaves running get no descriptor of
# the caller's: ctest would otherwise wait for ever on the pipes they hold.
cmake_minimum_required(VERSION 3.25)
set(quiet INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
if(QD_WINE_STEP STREQUAL start)
  file(WRITE $ENV{HOME}/.asoundrc "pcm.!default { type null }\n")
  # A server that is already running keeps running; -p only keeps a new one alive.
  execute_process(COMMAND ${QD_WINESERVER} -p ${quiet})
  execute_process(COMMAND ${QD_WINE} wineboot ${quiet} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "wineboot in $ENV{WINEPREFIX} ended with ${rc}")
  endif()
elseif(QD_WINE_STEP STREQUAL stop)
  # Ends the session and waits until it has ended.
  execute_process(COMMAND ${QD_WINESERVER} -k ${quiet})
  execute_process(COMMAND ${QD_WINESERVER} -w ${quiet})
else()
  message(FATAL_ERROR "QD_WINE_STEP must be start or stop")
endif()
