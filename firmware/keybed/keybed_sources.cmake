# Source list of the keybed controller firmware, shared by its builds and the
# fuzz targets: the program without its start-up file and chip layer, and its
# include folders. Paths are relative to firmware/keybed.
set(keybed_sources
  src/aftertouch.c
  src/event_ring.c
  src/heartbeat.c
  src/i2c_slave.c
  src/key_scan.c
  src/keybed_main.c
  src/keybed_test.c
  src/registers.c
  src/stm32g0.c
  src/usb_power.c)
set(keybed_includes ${CMAKE_CURRENT_LIST_DIR}/include ${CMAKE_CURRENT_LIST_DIR}/src ${CMAKE_CURRENT_LIST_DIR}/hal)
