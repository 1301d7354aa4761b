# Makes the bare host's classes (BareHostTest): a copy of the Java host test's classes FROM in TO,
# without EngineText and EngineSound (the older EngineSound of tests/java/bare is compiled in
# after). Run with cmake -DFROM=DIR -DTO=DIR -P bare_classes.cmake.
file(REMOVE_RECURSE ${TO})
file(COPY ${FROM}/ DESTINATION ${TO})
file(GLOB removed ${TO}/org/nailstudio/engine/EngineText*.class
  ${TO}/org/nailstudio/engine/EngineSound*.class)
if(removed)
  file(REMOVE ${removed})
endif()
