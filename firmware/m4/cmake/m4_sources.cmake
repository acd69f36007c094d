# Source lists of the coprocessor firmware, shared by the host build and the
# cross build. Paths are relative to firmware/m4.

# The keybed link's event word, shared with the keybed controller firmware.
set(M4_SHARED_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR}/../../keybed/include)

# The portable core: no board, no start-up; runs anywhere the port runs.
set(M4_CORE_SOURCES
  debouncer/debouncer.c
  fsm/fsm.c
  keybed/keybed_polyat.c
  keybed/keybed_polyat_compensation.c
  keybed/keybed_polyat_curves.c
  keybed/keybed_polyat_settings.c
  keybed/keybed_velocity.c
  leds/leds_animations.c
  leds/leds_brightness_control.c
  leds/leds_driver_frames.c
  leds/leds_frame_buffer.c
  leds/leds_globals.c
  leds/leds_hid_interface.c
  leds/leds_mapping.c
  leds/leds_rgb_converter.c
  midi_embedded/midi_embedded_calibration.c
  midi_embedded/midi_embedded_mappers.c
  persistent/persistent_data.c
  routing/routing_indicators.c
  scheduler/scheduler_core.c
  scheduler/scheduler_project.c
  system/core_state.c
  system/crc32.c
  system/error_handler.c
  system/firmware_version.c
  system/serial_number.c
  system/time_stamp.c
  system/trace_format.c
  system/trace_log.c
  usb/usbd_composite_identity.c)

# The program around the core: start-up, main state machine, interrupt
# wrappers, register checks, the rpmsg link and its channels, the HID report
# set, MIDI conversion and routing, the DIN ports.
set(M4_PROGRAM_SOURCES
  arbiter/arbiter_i2c.c
  board/sanity_checkers.c
  board/stm32mp1xx_it.c
  buttons/buttons_leds.c
  copro/copro_driver.c
  copro/copro_polling.c
  hid/hid_in.c
  hid/hid_out.c
  hid/hid_report_descriptor.c
  intercore/intercore_console.c
  intercore/intercore_control_commands_in.c
  intercore/intercore_control_commands_out.c
  intercore/intercore_control_fsm.c
  intercore/intercore_control_fsm_callbacks.c
  intercore/intercore_hid.c
  intercore/intercore_hid_out_fsm.c
  intercore/intercore_midi.c
  intercore/intercore_stream.c
  leds/leds_driver_arch.c
  leds/leds_fsm.c
  leds/leds_self_test.c
  leds/mbia128.c
  main/main_fsm.c
  main/main_fsm_callbacks.c
  main/main_startup.c
  midi/midi1.c
  midi/midi1_to_ump.c
  midi/ump.c
  midi/ump_to_midi1.c
  midi_embedded/midi_embedded_calibration_capture.c
  midi_embedded/midi_embedded_interface.c
  midi_embedded/midi_embedded_keys.c
  midi_embedded/midi_embedded_leds.c
  midi_embedded/midi_embedded_messages.c
  midi_embedded/midi_embedded_template.c
  midi_jack/midi_jack_in.c
  midi_jack/midi_jack_out_fsm.c
  midi_jack/midi_jack_out_merge.c
  midi_jack/midi_jack_out_ring.c
  midi_jack/midi_jack_uart.c
  odr/intercore_odr_async_callbacks.c
  odr/intercore_odr_async_out_fsm.c
  odr/intercore_odr_pipes.c
  odr/intercore_odr_streams.c
  odr/intercore_odr_sync_callbacks.c
  odr/intercore_odr_sync_in_fsm.c
  odr/intercore_odr_sync_in_guard.c
  odr/intercore_odr_sync_out_fsm.c
  openamp/openamp.c
  routing/routing.c
  routing/routing_midi.c
  stream/virt_stream.c
  system/program_state.c
  system/utils_mem.c
  usb/usbd_cdc_class.c
  usb/usbd_cdc_if.c
  usb/usbd_composite.c
  usb/usbd_composite_desc.c
  usb/usbd_core.c
  usb/usbd_custom_hid_if.c
  usb/usbd_dfu_rt.c
  usb/usbd_hid_class.c
  usb/usbd_midi.c
  usb/usbd_midi_burst.c
  usb/usbd_midi_class.c
  usb/usbd_odr.c
  usb/usbd_vendor_requests.c
  usb/usbd_vendor_requests_controls.c
  usb/usbd_vendor_requests_leds.c)

# The simulator's side of the port and the simulator itself, for the host
# build and the fuzz targets.
set(M4_SIM_SOURCES
  openamp/rpmsg_virtio_sim.c
  port/sim/port_sim.c
  port/sim/port_sim_i2c.c
  port/sim/port_sim_spi1.c
  port/sim/port_sim_uart.c
  port/sim/port_sim_usart2.c
  port/sim/port_sim_usb.c
  sim/sim.c
  sim/sim_copro.c
  sim/sim_keybed.c
  sim/sim_leds.c
  sim/sim_leds_shown.c)

# The model's tables of the LEDs (wiring, driver chips, animations),
# part of the core.
set(M4_CORE_MODEL_SOURCES_K49 leds/leds_model_keyboard.c)
set(M4_CORE_MODEL_SOURCES_K61 leds/leds_model_keyboard.c)
set(M4_CORE_MODEL_SOURCES_K88 leds/leds_model_keyboard.c)
set(M4_CORE_MODEL_SOURCES_K32 leds/leds_model_k32.c)

# The modules of the control chips each model has.
set(M4_MODEL_SOURCES_K49
  buttons/buttons.c
  erp/erp_copro_config.c
  erp/erp_copro_fsm.c
  erp/erp_copro_fsm_callbacks.c
  erp/erp_copro_report.c
  keybed/keybed.c
  keybed/keybed_copro_config.c
  keybed/keybed_copro_fsm.c
  keybed/keybed_copro_fsm_callbacks.c
  keybed/keybed_uart_link.c
  pedals/pedals.c
  touchstrip/octave_section.c
  touchstrip/touchstrip_copro_config.c
  touchstrip/touchstrip_copro_fsm.c
  touchstrip/touchstrip_copro_fsm_callbacks.c
  touchstrip/touchstrip_copro_report.c
  touchstrip/touchstrip_leds.c)
set(M4_MODEL_SOURCES_K61 ${M4_MODEL_SOURCES_K49})
set(M4_MODEL_SOURCES_K88 ${M4_MODEL_SOURCES_K49})
set(M4_MODEL_SOURCES_K32
  buttons/buttons.c
  keybed/keybed.c
  keybed/keybed_uart_link.c
  k32/k32_main_copro.c
  pedals/pedals.c
  k32/k32_capsense_copro.c
  k32/k32_main_copro_config.c
  k32/k32_pitch_mod_copro.c
  k32/k32_polling_chip.c
  k32/k32_slider_bars.c
  k32/k32_snapshot_ring.c
  k32/k32_touchstrip_copro.c
  touchstrip/octave_section.c)
foreach(model K49 K61 K88 K32)
  list(APPEND M4_MODEL_SOURCES_${model} ${M4_CORE_MODEL_SOURCES_${model}})
endforeach()

# The tests of the core, run on the host and on QEMU's Cortex-M4.
set(M4_CORE_TEST_SOURCES
  tests/core/core_test.c
  tests/core/debouncer_tests.c
  tests/core/fsm_tests.c
  tests/core/keybed_aftertouch_tests.c
  tests/core/keybed_velocity_tests.c
  tests/core/leds_animation_tests.c
  tests/core/leds_conversion_tests.c
  tests/core/persistent_data_tests.c
  tests/core/scheduler_tests.c
  tests/core/usb_identity_tests.c)
