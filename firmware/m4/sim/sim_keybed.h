/*
 * The simulated keybed controller's UART side on USART2: it sends event
 * words (keybed/event_word.h), each SIM_KEYBED_WORD_US on the line one
 * after the other, and a heartbeat every SIM_KEYBED_HEARTBEAT_US; it sends
 * nothing while its reset line (PI6) is low. Its register file on I2C1 is
 * the chip SIM_COPRO_STM32G0 of sim_copro.h. A word that arrives while the
 * firmware does not receive is lost. In the K32 build the same side is the
 * main coprocessor's (SIM_COPRO_GD32, reset line PA13).
 */
#ifndef SIM_KEYBED_H
#define SIM_KEYBED_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 40 bits at 2,000,000 baud. */
#define SIM_KEYBED_WORD_US 20u
#define SIM_KEYBED_HEARTBEAT_US 100000u
#if defined(M4_MODEL_K32)
#define SIM_KEYBED_RESET_PORT 'A'
#define SIM_KEYBED_RESET_PIN 13u
#else
#define SIM_KEYBED_RESET_PORT 'I'
#define SIM_KEYBED_RESET_PIN 6u
#endif

/* Queues a word behind those on the line. */
void SimKeybed_vSendWord(uint32_t uWord);
/* Heartbeats on (the default) or off. */
void SimKeybed_vSetHeartbeats(bool bOn);
/* A receive error (the UART's error code) where the next word would be. */
void SimKeybed_vInjectUartError(uint32_t uErrorCode);
/* Words that found no reception running. */
uint32_t SimKeybed_uGetWordsLost(void);
/* Initialisations of USART2 since power-on. */
uint32_t SimKeybed_uGetUartInits(void);

#ifdef __cplusplus
}
#endif

#endif
