/*
 * Holds the English text of the interface and of the failure messages and hands it out as one set
 * of rows. A row is found by its position alone: STR_OK is 80 and reaches "OK" because that text
 * is entry 80. New texts therefore go at the end, and an entry that is no longer needed keeps its
 * place, as the empty rows 219 to 221 do. The file error texts come from constants in
 * util/FileErrorTexts.h, so their wording has one source. Failure rows are also matched against
 * finished English messages, so rewording one changes which messages are recognised.
 */
#include "app/texts/StringTables.h"
#include "util/FileErrorTexts.h"

namespace kavix {
namespace {

// The English texts, by row.
const char16_t* const ROWS[] = {
    u"英文",                                                             // 0
    u"ENGLISH",                                                          // 1
    u"Arial",                                                            // 2
    u"Arial",                                                            // 3
    u"Smart Key",                                                        // 4
    u"Configuration",                                                    // 5
    u"Exit",                                                             // 6
    u"Assign Macro",                                                     // 7
    u"Multimedia",                                                       // 8
    u"DPI switch",                                                       // 9
    u"Report rate",                                                      // 10
    u"Basic commands",                                                   // 11
    u"Windows",                                                          // 12
    u"Left Click",                                                       // 13
    u"Right Click",                                                      // 14
    u"Middle Click",                                                     // 15
    u"Double Click",                                                     // 16
    u"Keyboard keys",                                                    // 17
    u"Mouse click",                                                      // 18
    u"Single Key",                                                       // 19
    u"Browser backward",                                                 // 20
    u"Browser forward",                                                  // 21
    u"Open player",                                                      // 22
    u"Pre Track",                                                        // 23
    u"Next Track",                                                       // 24
    u"Play / pause",                                                     // 25
    u"Stop",                                                             // 26
    u"Mute",                                                             // 27
    u"Volume +",                                                         // 28
    u"Volume -",                                                         // 29
    u"DPI cycle",                                                        // 30
    u"DPI up",                                                           // 31
    u"DPI down",                                                         // 32
    u"Report rate cycle",                                                // 33
    u"Report rate +",                                                    // 34
    u"Report rate -",                                                    // 35
    u"Copy",                                                             // 36
    u"Cut",                                                              // 37
    u"New",                                                              // 38
    u"Open",                                                             // 39
    u"Paste",                                                            // 40
    u"Print",                                                            // 41
    u"Redo",                                                             // 42
    u"Save",                                                             // 43
    u"Select All",                                                       // 44
    u"Undo",                                                             // 45
    u"My computer",                                                      // 46
    u"www Home",                                                         // 47
    u"Close windows",                                                    // 48
    u"Find",                                                             // 49
    u"Maximized",                                                        // 50
    u"Minimized",                                                        // 51
    u"Show Desktop",                                                     // 52
    u"Run",                                                              // 53
    u"Macro manager",                                                    // 54
    u"Select a macro",                                                   // 55
    u"SHIFT",                                                            // 56
    u"Tilt wheel Left click",                                            // 57
    u"Tilt wheel Right click",                                           // 58
    u"Scroll up",                                                        // 59
    u"Scroll down",                                                      // 60
    u"Fire button",                                                      // 61
    u"Windows key",                                                      // 62
    u"Calculator",                                                       // 63
    u"Email",                                                            // 64
    u"www Favorites",                                                    // 65
    u"www Forward",                                                      // 66
    u"www Back",                                                         // 67
    u"www Stop",                                                         // 68
    u"www Refresh",                                                      // 69
    u"www Search",                                                       // 70
    u"Open Driver",                                                      // 71
    u"Profile",                                                          // 72
    u"Profile cycle",                                                    // 73
    u"Profile up",                                                       // 74
    u"Profile down",                                                     // 75
    u"Assign a launch",                                                  // 76
    u"Button off",                                                       // 77
    u"ENGLISH",                                                          // 78
    u"Version",                                                          // 79
    u"OK",                                                               // 80
    u"APPLY",                                                            // 81
    u"CANCEL",                                                           // 82
    u"Mouse",                                                            // 83
    u"Keyboard",                                                         // 84
    u"Mouse Pad",                                                        // 85
    u"PROFILE",                                                          // 86
    u"BUTTON",                                                           // 87
    u"SENSITIVITY",                                                      // 88
    u"LIGHTING EFFECT",                                                  // 89
    u"UPDATE",                                                           // 90
    u"BUTTON ASSIGNMENT",                                                // 91
    u"MACRO MANAGER",                                                    // 92
    u"POLLING RATE",                                                     // 93
    u"DPI SETTING",                                                      // 94
    u"DOUBLE CLICK",                                                     // 95
    u"WINDOWS POINTER SPEED",                                            // 96
    u"ENHANCE POINTER PRECISION",                                        // 97
    u"MOUSE WHEEL SCROLL SPEED",                                         // 98
    u"1PAGE(SCROLLS A FULL PAGE)",                                       // 99
    u"OFF",                                                              // 100
    u"FULL LIGHTENED",                                                   // 101
    u"BREATHING CYCLE",                                                  // 102
    u"FLUID",                                                            // 103
    u"MARQEE",                                                           // 104
    u"BLINK",                                                            // 105
    u"REACT",                                                            // 106
    u"DPI",                                                              // 107
    u"RIPPLE",                                                           // 108
    u"SLOW",                                                             // 109
    u"MEDIUM",                                                           // 110
    u"FAST",                                                             // 111
    u"OFF",                                                              // 112
    u"DIM",                                                              // 113
    u"MEDIUM",                                                           // 114
    u"BRIGHT",                                                           // 115
    u"OFF",                                                              // 116
    u"LIGHT EFFECT",                                                     // 117
    u"PULSATION",                                                        // 118
    u"AREA",                                                             // 119
    u"SINGLE LED",                                                       // 120
    u"LED",                                                              // 121
    u"LIGHT OPTIONS",                                                    // 122
    u"DIRECTION",                                                        // 123
    u"COLOR CONTROL",                                                    // 124
    u"GAME PROFILE MANAGEMENT",                                          // 125
    u"GAMING KEYBOARD",                                                  // 126
    u"GAMING MOUSE",                                                     // 127
    u"GO",                                                               // 128
    u"RESET TO FACTORY DEFAULT SETTINGS",                                // 129
    u"BROWSE",                                                           // 130
    u"PATH(LOCAL)",                                                      // 131
    u"REPEAT DELAY",                                                     // 132
    u"REPEAT RATE",                                                      // 133
    u"REPEAT RATE TEST",                                                 // 134
    u"CLICK HERE AND HOLD DOWN A KEY TO TEST REPEAT RATE",               // 135
    u"LOW",                                                              // 136
    u"HIGH",                                                             // 137
    u"LIGHTING",                                                         // 138
    u"BACKLIGHTSETTING",                                                 // 139
    u"LIGHT CYCLE",                                                      // 140
    u"LIGHT1",                                                           // 141
    u"LIGHT2",                                                           // 142
    u"LIGHT3",                                                           // 143
    u"SCROLL SPEED",                                                     // 144
    u"PULSE",                                                            // 145
    u"LED SETTING",                                                      // 146
    u"RGB",                                                              // 147
    u"SINGLE LED SETTING",                                               // 148
    u"LOGO",                                                             // 149
    u"SCROLL",                                                           // 150
    u"Export",                                                           // 151
    u"Import",                                                           // 152
    u"MACRO",                                                            // 153
    u"MACRO NAME",                                                       // 154
    u"MACRO SELECT",                                                     // 155
    u"REPEAT THE MACRO",                                                 // 156
    u"DELAY",                                                            // 157
    u"RECORDED DELAY",                                                   // 158
    u"FIXED DELAY",                                                      // 159
    u"IGNORE DELAY",                                                     // 160
    u"NO",                                                               // 161
    u"DEVICE",                                                           // 162
    u"ACTION",                                                           // 163
    u"KEY",                                                              // 164
    u"INSERT DELAY",                                                     // 165
    u"DELETE",                                                           // 166
    u"DELETE ALL",                                                       // 167
    u"START RECORDING",                                                  // 168
    u"RECORDING MODE",                                                   // 169
    u"RECORD BEFORE",                                                    // 170
    u"RECORD AFTER",                                                     // 171
    u"NEW",                                                              // 172
    u"Warning!",                                                         // 173
    u"AT LEAST ONE BUTTON MUST BE \"CLICK\".",                           // 174
    u"PLEASE SELECT A MACRO BEFORE THE RECORDING STARTS.",               // 175
    u"DO YOU REALLY WANT TO DELETE THE MACRO?",                          // 176
    u"DO YOU REALLY WANT TO DELETE THE MACRO CONTENT?",                  // 177
    u"ARE YOU SURE YOU WANT TO CONTINUE?",                               // 178
    u"ALL SETTINGS BE LOST!",                                            // 179
    u"ASSIGN A SHORTCUT",                                                // 180
    u"CTRL",                                                             // 181
    u"NONE",                                                             // 182
    u"ALT",                                                              // 183
    u"WIN",                                                              // 184
    u"PLEASE SELECT A MACRO FROM THE LISTBOX",                           // 185
    u"REPEAT THE SPECIFIED NUMBER OR PRESS ANY KEY TO END",              // 186
    u"REPEAT UNTIL YOU PRESS ANY KEY TO END",                            // 187
    u"REPEAT UNTIL KEY RELEASE",                                         // 188
    u"The file format error",                                            // 189
    u"SIDE",                                                             // 190
    u"SAVE",                                                             // 191
    u"LOAD",                                                             // 192
    u"PROFILE LIST",                                                     // 193
    u"PROFILE NAME",                                                     // 194
    u"PATH TO EXECUTABLE (*.EXE)",                                       // 195
    u"PROFILE ITEM",                                                     // 196
    u"MACROS",                                                           // 197
    u"MACRO PROFILES",                                                   // 198
    u"RESET",                                                            // 199
    u"EFFECT",                                                           // 200
    u"BRIGHTNESS",                                                       // 201
    u"COLOR SELECTION",                                                  // 202
    u"ON",                                                               // 203
    u"LOW",                                                              // 204
    u"HIGH",                                                             // 205
    u"COLOR1",                                                           // 206
    u"COLOR2",                                                           // 207
    u"COLOR3",                                                           // 208
    u"SELECT FILE",                                                      // 209
    u"MACRO SETTINGS",                                                   // 210
    u"SELECT MACRO",                                                     // 211
    u"REPEAT MACRO",                                                     // 212
    u"STOP RECORDING",                                                   // 213
    u"DELETE SELECTED",                                                  // 214
    u"SPEED",                                                            // 215
    u"LB Click",                                                         // 216
    u"RB Click",                                                         // 217
    u"MB Click",                                                         // 218
    u"",                                                                 // 219
    u"",                                                                 // 220
    u"",                                                                 // 221
    u"(SINGLE KEY)",                                                     // 222
    u"SYNCHRONIZE",                                                      // 223
    u"The version of the device at least required for this application", // 224
    u"PLAYBACK-OPTION",                                                  // 225
    u"INSERT",                                                           // 226
    u"INSERT DELAY BEFORE",                                              // 227
    u"INSERT DELAY AFTER",                                               // 228
    u"INSERT DELAY",                                                     // 229
    u"Insert Mouse Event",                                               // 230
    u"Edit Delay",                                                       // 231
    u"Delete",                                                           // 232
    u"Left",                                                             // 233
    u"Right",                                                            // 234
    u"Middle",                                                           // 235
    u"Forward",                                                          // 236
    u"Backward",                                                         // 237
    u"Down",                                                             // 238
    u"Up",                                                               // 239
    u"Click",                                                            // 240
    u"TIME",                                                             // 241
    u"FREQUENCY",                                                        // 242
    u"Second",                                                           // 243
    u"Times",                                                            // 244
    u"Data download",                                                    // 245
    u"CLOSE",                                                            // 246
    u"Check for online updates",                                         // 247
    u"Online update",                                                    // 248
    u"UPDATE",                                                           // 249
    u"DOWNLOAD",                                                         // 250
    u"Do not power off and plug in the device and keep it online!",      // 251
    u"Install the new AP, the old AP will be overwritten and reply to the initial "
    u"settings, "
    u"whether to continue?",                                      // 252
    u"Firmware file error!",                                      // 253
    u"Are you sure to update the firmware?",                      // 254
    u"Device initial…",                                           // 255
    u"Device initial failed!",                                    // 256
    u"Data written in ...",                                       // 257
    u"Data write failed!",                                        // 258
    u"Data Verification ...",                                     // 259
    u"Data validation failed!",                                   // 260
    u"Device reboot…",                                            // 261
    u"Device restart failed, please manually insert the device!", // 262
    u"Firmware update is successful.",                            // 263
    u"Internet connection ...",                                   // 264
    u"Internet connection failed!",                               // 265
    u"Data download ...",                                         // 266
    u"Data download failed!",                                     // 267
    u"Data download is complete.",                                // 268
    u"Start the installer…",                                      // 269
    u"Setup starts up.",                                          // 270
    u"Setup failed to start!",                                    // 271
    u"no permission for %1: plug the device in again, or install the package's udev "
    u"rule", // 272
    u"This user may not open the device. Install the udev rule %1 that comes with the "
    u"package,\n"
    u"or a copy of it with the device's ids in /etc/udev/rules.d, then plug the device "
    u"in again.",                                         // 273
    u"The device does not run the new firmware!",         // 274
    u"needs firmware",                                    // 275
    u"(FW: %1, installed: %2)",                           // 276
    u"(FW: %1, older than %2 installed)",                 // 277
    u"(FW: %1, the version installed)",                   // 278
    u"The outcome was recorded in %1.",                   // 279
    u"The settings could not be saved!",                  // 280
    u"The device did not take the settings!",             // 281
    u"Your changes are kept; please try again.",          // 282
    u"Kavix Gaming Driver is running; close it first",    // 283
    u"(or another kavixctl is working on %1)",            // 284
    u"unknown command %1",                                // 285
    u"unknown model %1",                                  // 286
    u"no device is connected; name a model with --model", // 287
    u"cannot write %1",                                   // 288
    u"no macro named %1",                                 // 289
    u"%1 does not exist",                                 // 290
    u"the profile number must be 1 to %1, not %2",        // 291
    u"LAYER 1",                                           // 292
    u"LAYER 2 (SHIFT)",                                   // 293
    u"LEVEL",                                             // 294
    u"DPI STEP",                                          // 295
    u"FIRMWARE UPDATE",                                   // 296
    u"COLOR",                                             // 297
    u"ON",                                                // 298
    u"STANDARD COLORS",                                   // 299
    u"USER COLORS",                                       // 300
    u"ADD TO USER",                                       // 301
    u"CTRL+CLICK: STORE",                                 // 302
    u"HEADSET",                                           // 303
    u"SPEAKER",                                           // 304
    u"CHASSIS",                                           // 305
    u"FAN",                                               // 306
    u"HUB",                                               // 307
    u"The macro store was damaged and has been replaced by an empty one. The damaged file "
    u"was kept as:", // 308
    u"Profile %1 of the %2 was damaged and has been replaced by the factory profile. The "
    u"damaged file was kept as:",            // 309
    u"reading the device",                   // 310
    u"%1 for %2",                            // 311: a game switch, "PROFILE3 for game.exe"
    u"The desktop has no setting for this.", // 312: the balloon of a control the desktop lacks
    u"The device cannot be opened", // 313: the left panel of a device this user may not open
    u"The desktop takes this value only when it is saved with OK or APPLY.", // 314: repeat without
                                                                             // try-out
    u"kavixctl %1 takes no arguments",                                       // 315
    u"usage: kavixctl %1",                                                   // 316
    u"(or %1)",                                                              // 317
    u"load the profile with %1 in its %2",                                   // 318
    u"use %1 in its window",                                                 // 319
    u"import the macro in its %1",                                           // 320
    u"delete the macro in its %1",                                           // 321
    u"update the firmware with %1 in its window",                            // 322
    u"(%1)",                                                                 // 323
    u"no session bus",                                                       // 324
    u"its service is not on the session bus",                                // 325
    u"it works on %1",                                                       // 326
    u"kavixctl %1: unexpected argument %2",                                  // 327
    u"kavixctl flash needs a firmware file",                                 // 328
    u"more than one device is connected; choose one with --model",           // 329
    u"%1 takes no firmware update",                                          // 330
    u"kavixctl flash: not confirmed; nothing was written",                   // 331
    u"kavixctl flash: the update goes on to its end; stopping it now could leave the device "
    u"unusable",                                                                        // 332
    u"kavixctl flash: the update cannot be stopped safely; it ends by itself",          // 333
    u"kavixctl flash: the outcome could not be recorded in %1",                         // 334
    u"cannot read %1: %2",                                                              // 335
    u"%1 is not a macro file (wrong size, checksum or contents); nothing was imported", // 336
    u"the macro store is full (%1 macros)",                                             // 337
    u"cannot write %1: %2",                                                             // 338
    u"refused: %1 is one of the %2 profile files",                                      // 339
    u"%1 is not a valid %2 profile",                                                    // 340
    u"cannot save profile %1",                                                          // 341
    u"note: profile %1 is the start-up profile; the %2 gets it when it is next attached. Run "
    u"'kavixctl activate %1' to write it to the device now.",           // 342
    u"--model needs a model code",                                      // 343
    u"%1 and %2 are both connected; choose one with --model",           // 344
    u"%1 has no profile files yet",                                     // 345
    u"no %1 is connected; nothing was written to the device",           // 346
    u"cannot save the %1 files in %2; they keep what they held before", // 347
    u"the %1 did not answer; its memory may not hold the profile",      // 348
    u"the %1 is busy; nothing was written to the device, try again",    // 349
    u"the file must be given as an absolute path, not %1",              // 350
    u"unknown device to simulate: %1 (choose from %2)",                 // 351
    u"%1 needs a folder",                                               // 352
    u"cannot create the data folder %1: %2",                            // 353
    u"cannot write in the data folder %1 (%2): %3",                     // 354
    u"cannot lock %1: %2",                                              // 355
    u"cannot lock %1: it keeps being replaced",                         // 356
    u"'%1' is not a valid integer value",                               // 357
    kavix::kFileReadErrorText,                                          // 358
    kavix::kFileWriteErrorText,                                         // 359
    kavix::kFileUnknownErrorText,                                       // 360
    kavix::kFileMissingText,                                            // 361
    kavix::kFileTooLargeText,                                           // 362
    kavix::kFileNotRegularText,                                         // 363
    u"Enter",                                                           // 364
    u"NPAD Enter",                                                      // 365
    u"Spacebar",                                                        // 366
    u"Backspace",                                                       // 367
    u"CapsLock",                                                        // 368
    u"Up",                                                              // 369
    u"Down",                                                            // 370
    u"Left",                                                            // 371
    u"Right",                                                           // 372
    u"Home",                                                            // 373
    u"End",                                                             // 374
    u"PageUp",                                                          // 375
    u"PageDown",                                                        // 376
    u"Insert",                                                          // 377
    u"Delete",                                                          // 378
    u"PrintScreen",                                                     // 379
    u"Mute",                                                            // 380
    u"Volume-",                                                         // 381
    u"Volume+",                                                         // 382
    u"Play/Pause",                                                      // 383
    u"Stop",                                                            // 384
    u"Prev Track",                                                      // 385
    u"Next Track",                                                      // 386
    u"Calculator",                                                      // 387
    u"switch when the game has the focus",                              // 388
    u"Minimise",                                 // 389: the hints of elements that show only a sign
    u"Close the window",                         // 390
    u"Help on the web site",                     // 391
    u"Web site",                                 // 392
    u"Previous device",                          // 393
    u"Next device",                              // 394
    u"Move up",                                  // 395
    u"Move down",                                // 396
    u"DEVICE: %1   SHOWN: %2",                   // 397: the device holds %1, the window shows %2
    u"%1 HAS CHANGES THAT ARE NOT APPLIED YET.", // 398: %1 the device and profile
    u"APPLY OR DISCARD THEM?",                   // 399
    u"DISCARD",                                  // 400
    u"Changes not applied yet",                  // 401: the hint of a marked APPLY
};
// Ties the array to the row count declared for the tables, so a new row needs STRING_ROW_COUNT
// raised in the same change. It also catches a lost comma: adjacent literals join, so without the
// comma after "OK" row 80 would read "OKAPPLY", each later text would move down one number and the
// size would fall from 402 to 401, which stops the build. Texts split over several lines, such as
// row 252, rely on the same joining and count once. Two swapped rows keep the size and pass, so
// the numbers at the line ends have to be checked by eye.
static_assert(std::size(ROWS) == STRING_ROW_COUNT);

} // namespace

// The only way to ROWS from other source files, since the array sits in an unnamed namespace.
// Placeholders come out unfilled, and whoever shows a row supplies the arguments. A row that
// RewordFailure handles has to number its placeholders from %1 without a gap and use at most
// three: the rewording stops collecting at the first missing number and passes on no more than
// three arguments. Row 354, with %1, %2 and %3, is at that limit. A number may occur twice, as %1
// does in row 342, and then both places take the same argument.
TStringRows TableEngRows() {
    // ROWS and the literals it points to have static storage duration, so the pointers handed over
    // here stay valid until the program ends and nobody has to free them.
    return TStringRows(ROWS);
}

} // namespace kavix
