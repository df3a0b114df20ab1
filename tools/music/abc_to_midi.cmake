# cmake -DABC2MIDI=<abc2midi> -DSCORE=<piece.abc> -DMIDI=<piece.mid> -P abc_to_midi.cmake
# Runs abc2midi on one score and fails when it reports an error or a warning
# (it exits with 0 either way), so a slip in a score stops the build.
execute_process(
  COMMAND ${ABC2MIDI} ${SCORE} -o ${MIDI}.part -silent
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR output MATCHES "[Ee]rror|[Ww]arning")
  file(REMOVE ${MIDI}.part)
  message(FATAL_ERROR "abc2midi on ${SCORE}:\n${output}")
endif()
file(RENAME ${MIDI}.part ${MIDI})
