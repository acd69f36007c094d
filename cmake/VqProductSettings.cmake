# The maker's identities, shared by the tools, the updater and the firmware.
# The values are placeholders until the maker's own are set.
set(VQ_USB_VENDOR_ID "0x3A55" CACHE STRING "The maker's USB vendor id")
set(VQ_HOST_DATA_INTERFACE_GUID "{6F3C2B1A-8D4E-4C2A-9B1F-2E7D5A9C4B3E}" CACHE STRING
  "Device-interface GUID of the keyboards' host-data (bulk) interface")
set(VQ_K32_CODE_WORD "corvid" CACHE STRING "Internal code word of the 32-key model")
set(VQ_MAKER_SYSEX_MANUFACTURER_ID "0x00217F" CACHE STRING
  "The maker's three-byte system-exclusive manufacturer id, first id byte most significant")
