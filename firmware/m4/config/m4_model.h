/*
 * Constants of the keyboard model this firmware is built for. The build
 * defines exactly one of M4_MODEL_K49, M4_MODEL_K61, M4_MODEL_K88 or
 * M4_MODEL_K32.
 */
#ifndef M4_MODEL_H
#define M4_MODEL_H

#if defined(M4_MODEL_K49)
#define M4_MODEL_NAME "K49"
#define M4_LED_KEY_COUNT 49u /* key LEDs from LED 76 */
#define M4_KEYBED_FIRST_INDEX 39u /* keybed controller index of the lowest key */
#define M4_KEY_COUNT 49u
#define M4_SCH_PRIO_MAX 16u
#define M4_SANITY_CHECKS_APPLICATION 12u
#elif defined(M4_MODEL_K61)
#define M4_MODEL_NAME "K61"
#define M4_LED_KEY_COUNT 61u /* key LEDs from LED 76 */
#define M4_KEYBED_FIRST_INDEX 27u
#define M4_KEY_COUNT 61u
#define M4_SCH_PRIO_MAX 16u
#define M4_SANITY_CHECKS_APPLICATION 12u
#elif defined(M4_MODEL_K88)
#define M4_MODEL_NAME "K88"
#define M4_LED_KEY_COUNT 88u /* key LEDs from LED 76 */
#define M4_KEYBED_FIRST_INDEX 0u
#define M4_KEY_COUNT 88u
#define M4_SCH_PRIO_MAX 16u
#define M4_SANITY_CHECKS_APPLICATION 12u
#elif defined(M4_MODEL_K32)
/* The K32 has no keybed controller and one more task. */
#define M4_MODEL_NAME "K32"
#define M4_LED_KEY_COUNT 32u /* key LEDs from LED 76 */
#define M4_KEYBED_FIRST_INDEX 0u
#define M4_KEY_COUNT 0u
#define M4_SCH_PRIO_MAX 17u
#define M4_SANITY_CHECKS_APPLICATION 2u
#else
#error "define one of M4_MODEL_K49, M4_MODEL_K61, M4_MODEL_K88, M4_MODEL_K32"
#endif

#endif
