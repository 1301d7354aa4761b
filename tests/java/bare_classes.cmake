# Makes the bare host's classes (BareHostTest): a copy of the Java host test's classes FROM in TO,
# without EngineText, EngineSound and EnginePreferences (the older EngineSound and
# EnginePreferences of tests/java/bare are compiled in after). Run with cmake -DFROM=DIR -DTO=DIR -P bare_classes.cmake.
file(REMOVE_RECURSE ${TO})
file(COPY ${FROM}/ DESTINATION ${TO})
file(GLOB removed ${TO}/org/nailstudio/engine/EngineText*.class
  ${TO}/org/nailstudio/engine/EngineSound*.class
  ${TO}/org/nailstudio/engine/EnginePreferences*.class)
if(removed)
  file(REMOVE ${removed})
endif()
