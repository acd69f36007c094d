#include "hid/hid_report_descriptor.h"

#include <stdbool.h>

/* Items of the descriptor (short items: prefix with the data size 1, 2 or 4). */
#define HID_ITEM_USAGE_PAGE_2 0x06u
#define HID_ITEM_USAGE 0x09u
#define HID_ITEM_COLLECTION 0xA1u
#define HID_ITEM_END_COLLECTION 0xC0u
#define HID_ITEM_REPORT_ID 0x85u
#define HID_ITEM_LOGICAL_MINIMUM 0x15u
#define HID_ITEM_LOGICAL_MAXIMUM 0x25u /* | 0, 1, 2 for 1, 2, 4 data bytes */
#define HID_ITEM_REPORT_SIZE 0x75u
#define HID_ITEM_REPORT_COUNT 0x95u
#define HID_ITEM_INPUT 0x81u
#define HID_ITEM_OUTPUT 0x91u
#define HID_ITEM_FEATURE 0xB1u

#define HID_COLLECTION_APPLICATION 0x01u
#define HID_COLLECTION_LOGICAL 0x02u
#define HID_MAIN_DATA_VARIABLE 0x02u
#define HID_MAIN_CONSTANT_VARIABLE 0x03u
#define HID_VENDOR_USAGE_PAGE 0xFF01u

typedef struct {
  uint8_t uUsage;
  uint8_t uSize;
  uint8_t uCount;
  uint32_t uMaximum;
} HidField;

typedef struct {
  uint8_t uId;
  uint8_t uMainItem;
  uint8_t uMainFlags;
  uint8_t uCollectionUsage;
  const HidField *psFields;
  uint8_t uFields;
} HidReport;

#define HID_FIELDS(fields) fields, (uint8_t)(sizeof(fields) / sizeof((fields)[0]))
#define INPUT HID_ITEM_INPUT, HID_MAIN_DATA_VARIABLE
#define OUTPUT HID_ITEM_OUTPUT, HID_MAIN_DATA_VARIABLE

#if defined(M4_MODEL_K32)
#define HID_LED_REPORT_KEYS 32u
#define HID_LED_REPORT_RANGE 18u
#define HID_TEMPLATE_PEDAL_RECORDS 6u
static const HidField asButtons[] = {{0x02, 1, 32, 1}, {0x03, 4, 2, 15}, {0x0C, 8, 1, 255}};
static const HidField asEncodersPedals[] = {{0x06, 16, 8, 999}, {0x09, 16, 2, 4095}, {0x02, 1, 16, 1}};
static const HidField asCapsense[] = {{0x02, 1, 8, 1}, {0x02, 1, 8, 1}};
static const HidField asTouchSlider[] = {{0x44, 16, 3, 4095}};
static const HidField asPitchMod[] = {{0x44, 16, 6, 4095}};
static const HidField asLEDsK32[] = {{0x81, 8, 26, 127}};
#else
#define HID_LED_REPORT_KEYS M4_KEY_COUNT
#define HID_LED_REPORT_RANGE 30u
#define HID_TEMPLATE_PEDAL_RECORDS 12u
static const HidField asButtons[] = {{0x02, 1, 40, 1}, {0x03, 4, 2, 15}};
static const HidField asEncodersPedals[] = {{0x02, 1, 8, 1}, {0x06, 16, 8, 999}, {0x09, 16, 4, 4095}, {0x02, 1, 16, 1}};
static const HidField asTouchstrip[] = {{0x02, 1, 8, 1}, {0x44, 16, 3, 65535}, {0x08, 16, 2, 2047}, {0x0C, 8, 1, 255}};
static const HidField asRawTouchstrip[] = {{0x41, 8, 13, 255}};
#endif

static const HidField asLEDsButtons[] = {{0x81, 8, 42, 127}};
static const HidField asLEDsRange[] = {{0x81, 8, HID_LED_REPORT_RANGE, 127}};
static const HidField asLEDsKeys[] = {{0x81, 8, HID_LED_REPORT_KEYS, 127}};
static const HidField asOperatingModes[] = {
    {0xA2, 8, 1, 255}, {0xA2, 8, 1, 255}, {0xA2, 8, 1, 255}, {0xA2, 8, 1, 255}, {0xA2, 8, 1, 255},
    {0xA2, 8, 1, 255}, {0xA2, 8, 1, 255}, {0xA2, 8, 1, 255}, {0xA2, 8, 1, 255}, {0xA2, 8, 1, 255},
    {0xA2, 8, 1, 255}, {0xA2, 8, 1, 255}, {0xA2, 8, 1, 255}, {0xA2, 8, 1, 255}};
static const HidField asTemplatePage[] = {
    {0xA2, 8, 96, 255}, {0xA2, 8, 96, 255}, {0xA2, 8, 8, 31}, {0xA2, 16, 1, 65535}, {0xA2, 8, 1, 255}};
static const HidField asTemplateWheels[] = {{0xA2, 8, 12, 255}, {0xA2, 8, 12, 255}, {0xA2, 8, 20, 255}};
static const HidField asTemplatePedals[] = {
    {0xA2, 8, 12, 255}, {0xA2, 8, 12, 255}, {0xA2, 8, 12, 255}, {0xA2, 8, 12, 255},
    {0xA2, 8, 12, 255}, {0xA2, 8, 12, 255}, {0xA2, 8, 12, 255}, {0xA2, 8, 12, 255},
    {0xA2, 8, 12, 255}, {0xA2, 8, 12, 255}, {0xA2, 8, 12, 255}, {0xA2, 8, 12, 255}};
static const HidField asTemplateKeyzones[] = {{0xA2, 8, 128, 255}};
static const HidField asCurrentValues[] = {{0xA2, 16, 31, 65535}};
static const HidField asPageSelect[] = {{0xA2, 8, 1, 255}, {0xA2, 8, 1, 255}};
static const HidField asPage0[] = {
    {0xD1, 16, 2, 65535}, {0xD1, 8, 1, 255}, {0xE7, 8, 1, 100}, {0x81, 8, 1, 127}, {0xD1, 8, 25, 255}};
static const HidField asPage8[] = {
    {0xD1, 16, 2, 65535}, {0xD1, 16, 2, 65535}, {0xD1, 16, 4, 65535}, {0xD1, 8, 1, 255}, {0xD1, 8, 15, 255}};
static const HidField asPage9[] = {{0xD1, 8, 32, 255}};
static const HidField asBrightness[] = {{0x81, 8, 1, 127}};
static const HidField asCommand[] = {{0xF4, 8, 1, 255}, {0xF5, 8, 31, 255}};

/* In descriptor order. The pedal report 0xA3 has one field per 12-byte
 * record of pedals and footswitches: 12, in the K32 build 6. */
static const HidReport casReports[] = {
#if defined(M4_MODEL_K32)
    {0x01, INPUT, 0x01, HID_FIELDS(asButtons)},
    {0x02, INPUT, 0x01, HID_FIELDS(asEncodersPedals)},
    {0x03, INPUT, 0x01, HID_FIELDS(asCapsense)},
    {0x04, INPUT, 0x01, HID_FIELDS(asTouchSlider)},
    {0x05, INPUT, 0x01, HID_FIELDS(asPitchMod)},
    {0x80, OUTPUT, 0x80, HID_FIELDS(asLEDsButtons)},
    {0x81, OUTPUT, 0x80, HID_FIELDS(asLEDsRange)},
    {0x82, OUTPUT, 0x80, HID_FIELDS(asLEDsKeys)},
    {0x83, OUTPUT, 0x80, HID_FIELDS(asLEDsK32)},
#else
    {0x01, INPUT, 0x01, HID_FIELDS(asButtons)},
    {0x02, INPUT, 0x01, HID_FIELDS(asEncodersPedals)},
    {0x03, INPUT, 0x01, HID_FIELDS(asTouchstrip)},
    {0x40, INPUT, 0x40, HID_FIELDS(asRawTouchstrip)},
    {0x80, OUTPUT, 0x80, HID_FIELDS(asLEDsButtons)},
    {0x81, OUTPUT, 0x80, HID_FIELDS(asLEDsRange)},
    {0x82, OUTPUT, 0x80, HID_FIELDS(asLEDsKeys)},
#endif
    {0xA0, OUTPUT, 0xA0, HID_FIELDS(asOperatingModes)},
    {0xA1, OUTPUT, 0xA0, HID_FIELDS(asTemplatePage)},
    {0xA2, OUTPUT, 0xA0, HID_FIELDS(asTemplateWheels)},
    {0xA3, OUTPUT, 0xA0, asTemplatePedals, HID_TEMPLATE_PEDAL_RECORDS},
    {0xA4, OUTPUT, 0xA0, HID_FIELDS(asTemplateKeyzones)},
    {0xAA, INPUT, 0xA0, HID_FIELDS(asCurrentValues)},
    {0xAF, OUTPUT, 0xA0, HID_FIELDS(asPageSelect)},
    {0xD0, HID_ITEM_FEATURE, HID_MAIN_DATA_VARIABLE, 0xD0, HID_FIELDS(asPage0)},
    {0xD8, HID_ITEM_FEATURE, HID_MAIN_CONSTANT_VARIABLE, 0xD8, HID_FIELDS(asPage8)},
    {0xD9, HID_ITEM_FEATURE, HID_MAIN_CONSTANT_VARIABLE, 0xD8, HID_FIELDS(asPage9)},
    {0xF3, OUTPUT, 0xF0, HID_FIELDS(asBrightness)},
    {0xF4, OUTPUT, 0xF0, HID_FIELDS(asCommand)},
};

typedef struct {
  uint8_t *puOut;
  uint32_t uSize;
  uint32_t uLength;
  bool bOverflow;
} HidWriter;

static void vPut(HidWriter *psWriter, uint8_t uByte) {
  if (psWriter->uLength < psWriter->uSize) {
    psWriter->puOut[psWriter->uLength] = uByte;
  } else {
    psWriter->bOverflow = true;
  }
  psWriter->uLength++;
}

static void vItem(HidWriter *psWriter, uint8_t uPrefix, uint8_t uData) {
  vPut(psWriter, uPrefix);
  vPut(psWriter, uData);
}

/* The logical maximum in its shortest signed form. */
static void vLogicalMaximum(HidWriter *psWriter, uint32_t uMaximum) {
  uint32_t uBytes = uMaximum <= 0x7Fu ? 1u : uMaximum <= 0x7FFFu ? 2u : 4u;
  vPut(psWriter, (uint8_t)(HID_ITEM_LOGICAL_MAXIMUM + (uBytes == 4u ? 2u : uBytes - 1u)));
  for (uint32_t i = 0; i < uBytes; i++) {
    vPut(psWriter, (uint8_t)(uMaximum >> (8u * i)));
  }
}

static void vReport(HidWriter *psWriter, const HidReport *psReport) {
  vItem(psWriter, HID_ITEM_USAGE, psReport->uCollectionUsage);
  vItem(psWriter, HID_ITEM_COLLECTION, HID_COLLECTION_LOGICAL);
  vItem(psWriter, HID_ITEM_REPORT_ID, psReport->uId);
  for (uint32_t i = 0; i < psReport->uFields; i++) {
    const HidField *psField = &psReport->psFields[i];
    vItem(psWriter, HID_ITEM_USAGE, psField->uUsage);
    vItem(psWriter, HID_ITEM_LOGICAL_MINIMUM, 0);
    vLogicalMaximum(psWriter, psField->uMaximum);
    vItem(psWriter, HID_ITEM_REPORT_SIZE, psField->uSize);
    vItem(psWriter, HID_ITEM_REPORT_COUNT, psField->uCount);
    vItem(psWriter, psReport->uMainItem, psReport->uMainFlags);
  }
  vPut(psWriter, HID_ITEM_END_COLLECTION);
}

uint32_t HID_uBuildReportDescriptor(uint8_t *puOut, uint32_t uSize) {
  HidWriter sWriter = {puOut, uSize, 0, false};
  vPut(&sWriter, HID_ITEM_USAGE_PAGE_2);
  vPut(&sWriter, (uint8_t)HID_VENDOR_USAGE_PAGE);
  vPut(&sWriter, (uint8_t)(HID_VENDOR_USAGE_PAGE >> 8));
  vItem(&sWriter, HID_ITEM_USAGE, 0);
  vItem(&sWriter, HID_ITEM_COLLECTION, HID_COLLECTION_APPLICATION);
  for (uint32_t i = 0; i < sizeof casReports / sizeof casReports[0]; i++) {
    vReport(&sWriter, &casReports[i]);
  }
  vPut(&sWriter, HID_ITEM_END_COLLECTION);
  return sWriter.bOverflow ? 0u : sWriter.uLength;
}

static uint8_t hidReportDescriptor[HID_REPORT_DESCRIPTOR_LENGTH];
static uint32_t uHidReportDescriptorLength;

const uint8_t *HID_puGetReportDescriptor(uint32_t *puLength) {
  if (uHidReportDescriptorLength == 0u) {
    uHidReportDescriptorLength = HID_uBuildReportDescriptor(hidReportDescriptor, sizeof hidReportDescriptor);
  }
  *puLength = uHidReportDescriptorLength;
  return hidReportDescriptor;
}
