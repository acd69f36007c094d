# Cross build with arm-none-eabi-gcc: one firmware image per model and the
# QEMU image of the core's tests. Everything is static; an image that pulls
# in malloc or _sbrk, or the library's powf, expf or logf, fails the build.
# No fused multiply-add: the float results equal the host build's bit for bit.
set(M4_CPU_FLAGS -mcpu=cortex-m4 -mthumb -mfpu=fpv4-sp-d16 -mfloat-abi=hard)
# Each object's frames and calls (.su, .ci) go beside it for the stack report.
add_compile_options(${M4_CPU_FLAGS} -ffp-contract=off -ffunction-sections -fdata-sections -fno-common
  -fstack-usage -fcallgraph-info=su -Wall -Wextra -Wpedantic $<$<BOOL:${VQ_WERROR}>:-Werror>)
add_link_options(${M4_CPU_FLAGS} -nostartfiles --specs=nano.specs -Wl,--gc-sections
  -L${CMAKE_CURRENT_SOURCE_DIR}/port/cortexm)
include_directories(${CMAKE_CURRENT_SOURCE_DIR} ${M4_SHARED_INCLUDE_DIRS})
add_compile_definitions(M4_USB_VENDOR_ID=${VQ_USB_VENDOR_ID}
  M4_HOST_DATA_INTERFACE_GUID="${VQ_HOST_DATA_INTERFACE_GUID}")

set(M4_CORTEXM_SOURCES
  port/cortexm/cortexm.c
  port/cortexm/scheduler_arm_cortexm_support.c
  port/cortexm/startup.c)

# Memory of the Cortex-M4 (port/stm32mp1/stm32mp1_m4.ld).
set(M4_CODE_LIMIT 131072)
set(M4_RAM_LIMIT 131072)

# Checks an image for the heap and prints its size against the limits.
function(m4_image_report target code_limit ram_limit)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DIMAGE=$<TARGET_FILE:${target}> -DNM=${CMAKE_NM} -DSIZE=${CMAKE_SIZE}
      -DCODE_LIMIT=${code_limit} -DRAM_LIMIT=${ram_limit}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/m4_image_report.cmake
    VERBATIM)
endfunction()

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Prints an image's deepest stack against the stack its linker script
# reserves; fails when a call through a pointer has no targets in the table.
function(m4_stack_report target model linker_script)
  set(table ${CMAKE_CURRENT_SOURCE_DIR}/cmake/m4_stack_pointer_calls.txt)
  set(script ${CMAKE_CURRENT_SOURCE_DIR}/cmake/m4_stack_report.py)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${Python3_EXECUTABLE} ${script} --image $<TARGET_FILE:${target}>
      --objects ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir --source-dir ${CMAKE_CURRENT_SOURCE_DIR}
      --table ${table} --model ${model} --readelf ${CMAKE_READELF} --linker-script ${linker_script}
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${table} ${script})
endfunction()

foreach(model K49 K61 K88 K32)
  set(image vq-m4firmware-stm32mp1-${model})
  add_executable(${image} ${M4_CORE_SOURCES} ${M4_PROGRAM_SOURCES} ${M4_MODEL_SOURCES_${model}} main/main.c
    ${M4_CORTEXM_SOURCES} openamp/rpmsg_virtio_stm32mp1.c port/stm32mp1/port_stm32mp1.c
    port/stm32mp1/port_stm32mp1_clock.c
    port/stm32mp1/port_stm32mp1_i2c.c port/stm32mp1/port_stm32mp1_spi.c
    port/stm32mp1/port_stm32mp1_spi1.c port/stm32mp1/port_stm32mp1_uart.c port/stm32mp1/port_stm32mp1_usart2.c
    port/stm32mp1/port_stm32mp1_usb.c
    port/stm32mp1/resource_table.c port/stm32mp1/vectors_stm32mp1.c)
  target_compile_definitions(${image} PRIVATE M4_MODEL_${model})
  target_link_options(${image} PRIVATE -T${CMAKE_CURRENT_SOURCE_DIR}/port/stm32mp1/stm32mp1_m4.ld
    -Wl,-Map=${image}.map)
  set_target_properties(${image} PROPERTIES LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/port/stm32mp1/stm32mp1_m4.ld)
  m4_image_report(${image} ${M4_CODE_LIMIT} ${M4_RAM_LIMIT})
  m4_stack_report(${image} ${model} ${CMAKE_CURRENT_SOURCE_DIR}/port/stm32mp1/stm32mp1_m4.ld)
endforeach()

add_executable(vq_m4_core_tests_qemu ${M4_CORE_SOURCES} ${M4_CORE_MODEL_SOURCES_K61} ${M4_CORE_TEST_SOURCES}
  ${M4_CORTEXM_SOURCES}
  port/qemu/port_qemu.c port/qemu/semihosting.c port/qemu/vectors_qemu.c tests/qemu/qemu_main.c)
target_compile_definitions(vq_m4_core_tests_qemu PRIVATE M4_MODEL_K61)
target_link_options(vq_m4_core_tests_qemu PRIVATE -T${CMAKE_CURRENT_SOURCE_DIR}/port/qemu/mps2_an386.ld)
m4_image_report(vq_m4_core_tests_qemu 4194304 4194304)

# The work of one LED update cycle, for a run by hand under QEMU's virtual
# clock (bench/m4_led_cycle_qemu.c).
add_executable(vq_m4_led_cycle_qemu ${M4_CORE_SOURCES} ${M4_CORE_MODEL_SOURCES_K61} ${M4_CORTEXM_SOURCES}
  port/qemu/port_qemu.c port/qemu/semihosting.c port/qemu/vectors_qemu.c
  ${CMAKE_CURRENT_SOURCE_DIR}/../../bench/m4_led_cycle_qemu.c)
target_compile_definitions(vq_m4_led_cycle_qemu PRIVATE M4_MODEL_K61)
target_link_options(vq_m4_led_cycle_qemu PRIVATE -T${CMAKE_CURRENT_SOURCE_DIR}/port/qemu/mps2_an386.ld)

# Template mode's key path, for a run by hand under QEMU's virtual clock
# (bench/m4_keybed_qemu.c).
add_executable(vq_m4_keybed_qemu ${M4_CORE_SOURCES} ${M4_CORE_MODEL_SOURCES_K61} ${M4_CORTEXM_SOURCES}
  buttons/buttons_report.c midi/midi1.c midi/ump.c midi_embedded/midi_embedded_keys.c
  midi_embedded/midi_embedded_messages.c midi_embedded/midi_embedded_template.c usb/usbd_midi_burst.c
  port/qemu/port_qemu.c port/qemu/semihosting.c port/qemu/vectors_qemu.c
  ${CMAKE_CURRENT_SOURCE_DIR}/../../bench/m4_keybed_qemu.c)
target_compile_definitions(vq_m4_keybed_qemu PRIVATE M4_MODEL_K61)
target_link_options(vq_m4_keybed_qemu PRIVATE -T${CMAKE_CURRENT_SOURCE_DIR}/port/qemu/mps2_an386.ld)
m4_image_report(vq_m4_keybed_qemu 4194304 4194304)

# The interrupts-off sections of the USB MIDI burst buffer's and the virtual
# streams' appends and the LED register read of vendor request 0x82, for a
# run by hand under QEMU's virtual clock (bench/m4_usb_qemu.c, which stands
# in for Linux's rpmsg side and the LED chips' bus and times the port's
# interrupt mask functions).
add_executable(vq_m4_usb_qemu ${M4_CORE_SOURCES} ${M4_CORE_MODEL_SOURCES_K61} ${M4_CORTEXM_SOURCES}
  usb/usbd_midi_burst.c stream/virt_stream.c system/utils_mem.c
  leds/leds_driver_arch.c leds/mbia128.c usb/usbd_vendor_requests_leds.c
  port/qemu/port_qemu.c port/qemu/semihosting.c port/qemu/vectors_qemu.c
  ${CMAKE_CURRENT_SOURCE_DIR}/../../bench/m4_usb_qemu.c)
target_compile_definitions(vq_m4_usb_qemu PRIVATE M4_MODEL_K61)
target_link_options(vq_m4_usb_qemu PRIVATE -T${CMAKE_CURRENT_SOURCE_DIR}/port/qemu/mps2_an386.ld
  -Wl,--wrap=Port_uIrqSaveDisable,--wrap=Port_vIrqRestore)
m4_image_report(vq_m4_usb_qemu 4194304 4194304)
