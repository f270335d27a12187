/*
 * Holds the French interface texts as one constant array of UTF-16 strings and hands it out
 * through a single function. A text has no key of its own: its position in the array is its
 * identity, so the order of the rows is the contract with the code that looks texts up, and the
 * numbers at the line ends only help a reader to count. The array is private to this source file,
 * a compile-time check ties its length to the shared row count, and the function at the end is the
 * way out of the file. Nothing here changes at run time, so no call order is needed.
 */
#include "app/texts/StringTables.h"

namespace kavix {
namespace {

// The French texts, by row. The spaces before ":", ";", "?" and "!" and inside « » are no-break
// spaces (U+00A0), so that a wrapped caption never puts the sign alone at the start of a line.
const char16_t* const ROWS[] = {
    u"法文",                                                                              // 0
    u"FRANÇAIS",                                                                          // 1
    u"Arial",                                                                             // 2
    u"Arial",                                                                             // 3
    u"Touche intelligente",                                                               // 4
    u"Configuration",                                                                     // 5
    u"Quitter",                                                                           // 6
    u"Attribuer une macro",                                                               // 7
    u"Multimédia",                                                                        // 8
    u"Changement de DPI",                                                                 // 9
    u"Taux de rapport",                                                                   // 10
    u"Commandes de base",                                                                 // 11
    u"Windows",                                                                           // 12
    u"Clic gauche",                                                                       // 13
    u"Clic droit",                                                                        // 14
    u"Clic milieu",                                                                       // 15
    u"Double clic",                                                                       // 16
    u"Touches du clavier",                                                                // 17
    u"Clic de souris",                                                                    // 18
    u"Touche unique",                                                                     // 19
    u"Navigateur : précédent",                                                            // 20
    u"Navigateur : suivant",                                                              // 21
    u"Ouvrir le lecteur",                                                                 // 22
    u"Piste précédente",                                                                  // 23
    u"Piste suivante",                                                                    // 24
    u"Lecture / pause",                                                                   // 25
    u"Arrêt",                                                                             // 26
    u"Muet",                                                                              // 27
    u"Volume +",                                                                          // 28
    u"Volume -",                                                                          // 29
    u"Cycle DPI",                                                                         // 30
    u"DPI plus",                                                                          // 31
    u"DPI moins",                                                                         // 32
    u"Cycle du taux de rapport",                                                          // 33
    u"Taux de rapport +",                                                                 // 34
    u"Taux de rapport -",                                                                 // 35
    u"Copier",                                                                            // 36
    u"Couper",                                                                            // 37
    u"Nouveau",                                                                           // 38
    u"Ouvrir",                                                                            // 39
    u"Coller",                                                                            // 40
    u"Imprimer",                                                                          // 41
    u"Rétablir",                                                                          // 42
    u"Enregistrer",                                                                       // 43
    u"Tout sélectionner",                                                                 // 44
    u"Annuler",                                                                           // 45
    u"Poste de travail",                                                                  // 46
    u"www Accueil",                                                                       // 47
    u"Fermer les fenêtres",                                                               // 48
    u"Rechercher",                                                                        // 49
    u"Agrandir",                                                                          // 50
    u"Réduire",                                                                           // 51
    u"Afficher le bureau",                                                                // 52
    u"Exécuter",                                                                          // 53
    u"Gestionnaire de macros",                                                            // 54
    u"Choisir une macro",                                                                 // 55
    u"MAJ",                                                                               // 56
    u"Molette inclinée à gauche",                                                         // 57
    u"Molette inclinée à droite",                                                         // 58
    u"Défiler vers le haut",                                                              // 59
    u"Défiler vers le bas",                                                               // 60
    u"Bouton de tir",                                                                     // 61
    u"Touche Windows",                                                                    // 62
    u"Calculatrice",                                                                      // 63
    u"E-mail",                                                                            // 64
    u"www Favoris",                                                                       // 65
    u"www Suivant",                                                                       // 66
    u"www Précédent",                                                                     // 67
    u"www Arrêter",                                                                       // 68
    u"www Actualiser",                                                                    // 69
    u"www Rechercher",                                                                    // 70
    u"Ouvrir le pilote",                                                                  // 71
    u"Profil",                                                                            // 72
    u"Cycle des profils",                                                                 // 73
    u"Profil suivant",                                                                    // 74
    u"Profil précédent",                                                                  // 75
    u"Attribuer un lancement",                                                            // 76
    u"Bouton désactivé",                                                                  // 77
    u"FRANÇAIS",                                                                          // 78
    u"Version",                                                                           // 79
    u"OK",                                                                                // 80
    u"APPLIQUER",                                                                         // 81
    u"ANNULER",                                                                           // 82
    u"Souris",                                                                            // 83
    u"Clavier",                                                                           // 84
    u"Tapis de souris",                                                                   // 85
    u"PROFIL",                                                                            // 86
    u"BOUTONS",                                                                           // 87
    u"SENSIBILITÉ",                                                                       // 88
    u"EFFET LUMINEUX",                                                                    // 89
    u"MISE À JOUR",                                                                       // 90
    u"ATTRIBUTION DES BOUTONS",                                                           // 91
    u"GESTIONNAIRE DE MACROS",                                                            // 92
    u"TAUX DE RAPPORT",                                                                   // 93
    u"RÉGLAGE DPI",                                                                       // 94
    u"DOUBLE CLIC",                                                                       // 95
    u"VITESSE DU POINTEUR WINDOWS",                                                       // 96
    u"AMÉLIORER LA PRÉCISION DU POINTEUR",                                                // 97
    u"VITESSE DE DÉFILEMENT DE LA MOLETTE",                                               // 98
    u"1 PAGE (FAIT DÉFILER UNE PAGE ENTIÈRE)",                                            // 99
    u"ÉTEINT",                                                                            // 100
    u"ALLUMÉ EN CONTINU",                                                                 // 101
    u"CYCLE DE RESPIRATION",                                                              // 102
    u"FLUIDE",                                                                            // 103
    u"DÉFILEMENT",                                                                        // 104
    u"CLIGNOTEMENT",                                                                      // 105
    u"RÉACTION",                                                                          // 106
    u"DPI",                                                                               // 107
    u"ONDULATION",                                                                        // 108
    u"LENT",                                                                              // 109
    u"MOYEN",                                                                             // 110
    u"RAPIDE",                                                                            // 111
    u"ÉTEINT",                                                                            // 112
    u"FAIBLE",                                                                            // 113
    u"MOYEN",                                                                             // 114
    u"FORT",                                                                              // 115
    u"ÉTEINT",                                                                            // 116
    u"EFFET LUMINEUX",                                                                    // 117
    u"PULSATION",                                                                         // 118
    u"ZONE",                                                                              // 119
    u"LED UNIQUE",                                                                        // 120
    u"LED",                                                                               // 121
    u"OPTIONS D'ÉCLAIRAGE",                                                               // 122
    u"DIRECTION",                                                                         // 123
    u"CONTRÔLE DES COULEURS",                                                             // 124
    u"GESTION DES PROFILS DE JEU",                                                        // 125
    u"CLAVIER DE JEU",                                                                    // 126
    u"SOURIS DE JEU",                                                                     // 127
    u"GO",                                                                                // 128
    u"RÉTABLIR LES PARAMÈTRES D'USINE",                                                   // 129
    u"PARCOURIR",                                                                         // 130
    u"CHEMIN (LOCAL)",                                                                    // 131
    u"DÉLAI DE RÉPÉTITION",                                                               // 132
    u"VITESSE DE RÉPÉTITION",                                                             // 133
    u"TEST DE LA VITESSE DE RÉPÉTITION",                                                  // 134
    u"CLIQUEZ ICI ET MAINTENEZ UNE TOUCHE ENFONCÉE POUR TESTER LA VITESSE DE RÉPÉTITION", // 135
    u"BASSE",                                                                             // 136
    u"HAUTE",                                                                             // 137
    u"ÉCLAIRAGE",                                                                         // 138
    u"RÉGLAGE DU RÉTROÉCLAIRAGE",                                                         // 139
    u"CYCLE LUMINEUX",                                                                    // 140
    u"LUMIÈRE1",                                                                          // 141
    u"LUMIÈRE2",                                                                          // 142
    u"LUMIÈRE3",                                                                          // 143
    u"VITESSE DE DÉFILEMENT",                                                             // 144
    u"PULSATION",                                                                         // 145
    u"RÉGLAGE DES LED",                                                                   // 146
    u"RVB",                                                                               // 147
    u"RÉGLAGE LED UNIQUE",                                                                // 148
    u"LOGO",                                                                              // 149
    u"MOLETTE",                                                                           // 150
    u"Exporter",                                                                          // 151
    u"Importer",                                                                          // 152
    u"MACRO",                                                                             // 153
    u"NOM DE LA MACRO",                                                                   // 154
    u"CHOIX DE LA MACRO",                                                                 // 155
    u"RÉPÉTER LA MACRO",                                                                  // 156
    u"DÉLAI",                                                                             // 157
    u"DÉLAI ENREGISTRÉ",                                                                  // 158
    u"DÉLAI FIXE",                                                                        // 159
    u"IGNORER LE DÉLAI",                                                                  // 160
    u"N°",                                                                                // 161
    u"APPAREIL",                                                                          // 162
    u"ACTION",                                                                            // 163
    u"TOUCHE",                                                                            // 164
    u"INSÉRER UN DÉLAI",                                                                  // 165
    u"SUPPRIMER",                                                                         // 166
    u"TOUT SUPPRIMER",                                                                    // 167
    u"DÉMARRER L'ENREGISTREMENT",                                                         // 168
    u"MODE D'ENREGISTREMENT",                                                             // 169
    u"ENREGISTRER AVANT",                                                                 // 170
    u"ENREGISTRER APRÈS",                                                                 // 171
    u"NOUVEAU",                                                                           // 172
    u"Attention !",                                                                       // 173
    u"AU MOINS UN BOUTON DOIT ÊTRE « CLIC ».",                                            // 174
    u"VEUILLEZ CHOISIR UNE MACRO AVANT DE DÉMARRER L'ENREGISTREMENT.",                    // 175
    u"VOULEZ-VOUS VRAIMENT SUPPRIMER LA MACRO ?",                                         // 176
    u"VOULEZ-VOUS VRAIMENT SUPPRIMER LE CONTENU DE LA MACRO ?",                           // 177
    u"VOULEZ-VOUS VRAIMENT CONTINUER ?",                                                  // 178
    u"TOUS LES PARAMÈTRES SERONT PERDUS !",                                               // 179
    u"ATTRIBUER UN RACCOURCI",                                                            // 180
    u"CTRL",                                                                              // 181
    u"AUCUN",                                                                             // 182
    u"ALT",                                                                               // 183
    u"WIN",                                                                               // 184
    u"VEUILLEZ CHOISIR UNE MACRO DANS LA LISTE",                                          // 185
    u"RÉPÉTER LE NOMBRE INDIQUÉ OU APPUYER SUR UNE TOUCHE POUR ARRÊTER",                  // 186
    u"RÉPÉTER JUSQU'À L'APPUI SUR UNE TOUCHE",                                            // 187
    u"RÉPÉTER JUSQU'AU RELÂCHEMENT DE LA TOUCHE",                                         // 188
    u"Le format du fichier est erroné.",                                                  // 189
    u"CÔTÉ",                                                                              // 190
    u"ENREGISTRER",                                                                       // 191
    u"CHARGER",                                                                           // 192
    u"LISTE DES PROFILS",                                                                 // 193
    u"NOM DU PROFIL",                                                                     // 194
    u"CHEMIN DE L'EXÉCUTABLE (*.EXE)",                                                    // 195
    u"ÉLÉMENT DU PROFIL",                                                                 // 196
    u"MACROS",                                                                            // 197
    u"PROFILS DE MACROS",                                                                 // 198
    u"RÉTABLIR",                                                                          // 199
    u"EFFET",                                                                             // 200
    u"LUMINOSITÉ",                                                                        // 201
    u"CHOIX DE LA COULEUR",                                                               // 202
    u"ALLUMÉ",                                                                            // 203
    u"BASSE",                                                                             // 204
    u"HAUTE",                                                                             // 205
    u"COULEUR1",                                                                          // 206
    u"COULEUR2",                                                                          // 207
    u"COULEUR3",                                                                          // 208
    u"CHOISIR UN FICHIER",                                                                // 209
    u"RÉGLAGES DE LA MACRO",                                                              // 210
    u"CHOISIR UNE MACRO",                                                                 // 211
    u"RÉPÉTER LA MACRO",                                                                  // 212
    u"ARRÊTER L'ENREGISTREMENT",                                                          // 213
    u"SUPPRIMER LA SÉLECTION",                                                            // 214
    u"VITESSE",                                                                           // 215
    u"Clic BG",                                                                           // 216
    u"Clic BD",                                                                           // 217
    u"Clic BM",                                                                           // 218
    u"",                                                                                  // 219
    u"",                                                                                  // 220
    u"",                                                                                  // 221
    u"(TOUCHE UNIQUE)",                                                                   // 222
    u"SYNCHRONISER",                                                                      // 223
    u"Version minimale du périphérique requise par cette application",                    // 224
    u"OPTION DE LECTURE",                                                                 // 225
    u"INSÉRER",                                                                           // 226
    u"INSÉRER UN DÉLAI AVANT",                                                            // 227
    u"INSÉRER UN DÉLAI APRÈS",                                                            // 228
    u"INSÉRER UN DÉLAI",                                                                  // 229
    u"Insérer un événement souris",                                                       // 230
    u"Modifier le délai",                                                                 // 231
    u"Supprimer",                                                                         // 232
    u"Gauche",                                                                            // 233
    u"Droit",                                                                             // 234
    u"Milieu",                                                                            // 235
    u"Avant",                                                                             // 236
    u"Arrière",                                                                           // 237
    u"Enfoncé",                                                                           // 238
    u"Relâché",                                                                           // 239
    u"Clic",                                                                              // 240
    u"DURÉE",                                                                             // 241
    u"FRÉQUENCE",                                                                         // 242
    u"Seconde",                                                                           // 243
    u"Fois",                                                                              // 244
    u"Téléchargement des données",                                                        // 245
    u"FERMER",                                                                            // 246
    u"Rechercher des mises à jour en ligne",                                              // 247
    u"Mise à jour en ligne",                                                              // 248
    u"METTRE À JOUR",                                                                     // 249
    u"TÉLÉCHARGER",                                                                       // 250
    u"N'éteignez pas et ne débranchez pas le périphérique, gardez-le connecté !",         // 251
    u"Le nouveau programme va remplacer l'ancien et rétablir les paramètres initiaux. "
    u"Continuer ?",                                                                 // 252
    u"Le fichier de firmware est erroné !",                                         // 253
    u"Voulez-vous vraiment mettre à jour le firmware ?",                            // 254
    u"Initialisation du périphérique…",                                             // 255
    u"Échec de l'initialisation du périphérique !",                                 // 256
    u"Écriture des données…",                                                       // 257
    u"Échec de l'écriture des données !",                                           // 258
    u"Vérification des données…",                                                   // 259
    u"Échec de la vérification des données !",                                      // 260
    u"Redémarrage du périphérique…",                                                // 261
    u"Échec du redémarrage du périphérique, veuillez le rebrancher manuellement !", // 262
    u"La mise à jour du firmware a réussi.",                                        // 263
    u"Connexion à Internet…",                                                       // 264
    u"Échec de la connexion à Internet !",                                          // 265
    u"Téléchargement des données…",                                                 // 266
    u"Échec du téléchargement des données !",                                       // 267
    u"Téléchargement des données terminé.",                                         // 268
    u"Démarrage du programme d'installation…",                                      // 269
    u"Le programme d'installation démarre.",                                        // 270
    u"Échec du démarrage du programme d'installation !",                            // 271
    u"aucune autorisation pour %1 : rebranchez le périphérique ou installez la règle udev du "
    u"paquet", // 272
    u"Cet utilisateur ne peut pas ouvrir le périphérique. Installez la règle udev %1 fournie avec "
    u"Cet utilisateur ne peut pas ouvrir le périphérique. Installez la règle udev %1 fournie avec "
    u"le paquet,\n"
    u"ou une copie avec les identifiants du périphérique dans /etc/udev/rules.d, puis rebranchez "
    u"le périphérique.",                                                    // 273
    u"Le nouveau firmware ne tourne pas !",                                 // 274
    u"firmware requis",                                                     // 275
    u"(FW : %1, installé : %2)",                                            // 276
    u"(FW : %1, plus ancien que %2)",                                       // 277
    u"(FW : %1, la version installée)",                                     // 278
    u"Le résultat a été noté dans %1.",                                     // 279
    u"Les paramètres n'ont pas pu être enregistrés !",                      // 280
    u"Le périphérique n'a pas pris les paramètres !",                       // 281
    u"Vos modifications sont conservées ; veuillez réessayer.",             // 282
    u"Kavix Gaming Driver est en cours d'exécution ; fermez-le d'abord",    // 283
    u"(ou un autre kavixctl travaille sur %1)",                             // 284
    u"commande inconnue : %1",                                              // 285
    u"modèle inconnu : %1",                                                 // 286
    u"aucun périphérique n'est connecté ; indiquez un modèle avec --model", // 287
    u"impossible d'écrire %1",                                              // 288
    u"aucune macro ne s'appelle %1",                                        // 289
    u"%1 n'existe pas",                                                     // 290
    u"le numéro de profil doit être compris entre 1 et %1, et non %2",      // 291
    u"COUCHE 1",                                                            // 292
    u"COUCHE 2 (MAJ)",                                                      // 293
    u"NIVEAU",                                                              // 294
    u"PALIER DPI",                                                          // 295
    u"MISE À JOUR DU FIRMWARE",                                             // 296
    u"COULEUR",                                                             // 297
    u"ACTIF",                                                               // 298
    u"COULEURS STANDARD",                                                   // 299
    u"COULEURS PERSONNALISÉES",                                             // 300
    u"AJOUTER",                                                             // 301
    u"CTRL+CLIC : MÉMORISER",                                               // 302
    u"CASQUE",                                                              // 303
    u"ENCEINTE",                                                            // 304
    u"BOÎTIER",                                                             // 305
    u"VENTILATEUR",                                                         // 306
    u"HUB",                                                                 // 307
    u"La mémoire des macros était endommagée ; elle a été remplacée par une mémoire vide. "
    u"Copie du fichier endommagé :", // 308
    u"Le profil %1 du %2 était endommagé ; il a été remplacé par le profil d'usine. Copie du "
    u"fichier endommagé :",                     // 309
    u"lecture du périphérique",                 // 310
    u"%1 pour %2",                              // 311: a game switch, "PROFILE3 for game.exe"
    u"Le bureau n'a pas de réglage pour ceci.", // 312: the balloon of a control the desktop lacks
    u"Impossible d'ouvrir l'appareil", // 313: the left panel of a device this user may not open
    u"Le bureau ne prend cette valeur qu'une fois enregistrée par OK ou APPLIQUER.", // 314: repeat
                                                                                     // without
                                                                                     // try-out
    u"kavixctl %1 ne prend aucun argument",                                          // 315
    u"utilisation : kavixctl %1",                                                    // 316
    u"(ou %1)",                                                                      // 317
    u"chargez le profil avec « %1 » dans sa fenêtre « %2 »",                         // 318
    u"utilisez « %1 » dans sa fenêtre",                                              // 319
    u"importez la macro dans son « %1 »",                                            // 320
    u"supprimez la macro dans son « %1 »",                                           // 321
    u"mettez à jour le firmware avec « %1 » dans sa fenêtre",                        // 322
    u"(%1)",                                                                         // 323
    u"aucun bus de session",                                                         // 324
    u"son service n'est pas sur le bus de session",                                  // 325
    u"il travaille sur %1",                                                          // 326
    u"kavixctl %1 : argument inattendu %2",                                          // 327
    u"kavixctl flash a besoin d'un fichier de firmware",                             // 328
    u"plusieurs périphériques sont connectés ; choisissez-en un avec --model",       // 329
    u"le %1 n'accepte aucune mise à jour du firmware",                               // 330
    u"kavixctl flash : non confirmé ; rien n'a été écrit",                           // 331
    u"kavixctl flash : la mise à jour continue jusqu'au bout ; l'arrêter maintenant pourrait "
    u"rendre le périphérique inutilisable", // 332
    u"kavixctl flash : la mise à jour ne peut pas être arrêtée sans risque ; elle se termine "
    u"d'elle-même",                                               // 333
    u"kavixctl flash : le résultat n'a pas pu être noté dans %1", // 334
    u"impossible de lire %1 : %2",                                // 335
    u"%1 n'est pas un fichier de macro (taille, somme de contrôle ou contenu incorrects) ; rien "
    u"n'a été importé",                                   // 336
    u"la mémoire des macros est pleine (%1 macros)",      // 337
    u"impossible d'écrire %1 : %2",                       // 338
    u"refusé : %1 est l'un des fichiers de profil du %2", // 339
    u"%1 n'est pas un profil valide pour le %2",          // 340
    u"impossible d'enregistrer le profil %1",             // 341
    u"remarque : le profil %1 est le profil de démarrage ; le %2 le recevra à sa prochaine "
    u"connexion. Lancez « kavixctl activate %1 » pour l'écrire dans le périphérique dès "
    u"maintenant.",                                                             // 342
    u"--model a besoin d'un code de modèle",                                    // 343
    u"le %1 et le %2 sont tous deux connectés ; choisissez-en un avec --model", // 344
    u"le %1 n'a pas encore de fichiers de profil",                              // 345
    u"aucun %1 n'est connecté ; rien n'a été écrit dans le périphérique",       // 346
    u"impossible d'enregistrer les fichiers du %1 dans %2 ; ils gardent leur contenu précédent", // 347
    u"le %1 n'a pas répondu ; sa mémoire ne contient peut-être pas le profil",      // 348
    u"le %1 est occupé ; rien n'a été écrit dans le périphérique, réessayez",       // 349
    u"le fichier doit être indiqué par un chemin absolu, et non %1",                // 350
    u"périphérique à simuler inconnu : %1 (au choix : %2)",                         // 351
    u"%1 a besoin d'un dossier",                                                    // 352
    u"impossible de créer le dossier de données %1 : %2",                           // 353
    u"impossible d'écrire dans le dossier de données %1 (%2) : %3",                 // 354
    u"impossible de verrouiller %1 : %2",                                           // 355
    u"impossible de verrouiller %1 : il est sans cesse remplacé",                   // 356
    u"« %1 » n'est pas un nombre entier valide",                                    // 357
    u"Impossible de lire %1 (%2) ; il a été laissé tel quel.",                      // 358
    u"Impossible d'enregistrer %1 (%2) ; le fichier a été laissé tel qu'il était.", // 359
    u"erreur inconnue",                                                             // 360
    u"fichier introuvable",                                                         // 361
    u"plus grand que tout fichier valide",                                          // 362
    u"pas un fichier ordinaire",                                                    // 363
    u"Entrée",                                                                      // 364
    u"PN Entrée",                                                                   // 365
    u"Espace",                                                                      // 366
    u"Retour arrière",                                                              // 367
    u"Verr. Maj",                                                                   // 368
    u"Haut",                                                                        // 369
    u"Bas",                                                                         // 370
    u"Gauche",                                                                      // 371
    u"Droite",                                                                      // 372
    u"Début",                                                                       // 373
    u"Fin",                                                                         // 374
    u"Page préc.",                                                                  // 375
    u"Page suiv.",                                                                  // 376
    u"Inser",                                                                       // 377
    u"Suppr",                                                                       // 378
    u"Impr. écran",                                                                 // 379
    u"Muet",                                                                        // 380
    u"Volume-",                                                                     // 381
    u"Volume+",                                                                     // 382
    u"Lecture/Pause",                                                               // 383
    u"Arrêt",                                                                       // 384
    u"Piste préc.",                                                                 // 385
    u"Piste suiv.",                                                                 // 386
    u"Calculatrice",                                                                // 387
    u"basculer quand le jeu est au premier plan",                                   // 388
    u"Réduire",                          // 389: the hints of elements that show only a sign
    u"Fermer la fenêtre",                // 390
    u"Aide sur le site web",             // 391
    u"Site web",                         // 392
    u"Appareil précédent",               // 393
    u"Appareil suivant",                 // 394
    u"Monter",                           // 395
    u"Descendre",                        // 396
    u"PÉRIPHÉRIQUE : %1   AFFICHÉ : %2", // 397: the device holds %1, the window shows %2
    u"%1 A DES MODIFICATIONS PAS ENCORE APPLIQUÉES.", // 398: %1 the device and profile
    u"LES APPLIQUER OU LES ABANDONNER ?",             // 399
    u"ABANDONNER",                                    // 400
    u"Modifications pas encore appliquées",           // 401: the hint of a marked APPLY
};
// The array takes its length from its initializers, so this check is what notices a row added or
// lost. The numbering runs from 0 to 401, which makes 402 rows. Adjacent literals join into one
// string when no comma stands between them, as the long messages do on purpose. Drop the comma
// after row 4 and it becomes "Touche intelligenteConfiguration", leaving 401 elements with each
// later text one index too low; the build then stops here. The check sees only the count: swapping
// rows 36 and 37 would still compile and show "Couper" for "Copier". Rows 219 to 221 are empty but
// must stay, since they hold their places.
static_assert(std::size(ROWS) == STRING_ROW_COUNT);

} // namespace

// Gives code outside this file its access to the texts, because the array itself has internal
// linkage through the unnamed namespace. The function takes no argument and changes no state, so
// repeated calls describe the same rows. Texts come out exactly as written above: markers such as
// %1 and %2 are still plain characters in them, and row 342 carries %1 twice, so filling them in
// is left to the user of the row. An unused row is an empty string, not a null pointer, for
// example row 219.
TStringRows TableFrenchRows() {
    // The array is passed by its name and no length is written out, so there is no second number
    // here to keep in step when rows are added. ROWS and the literals it points to have static
    // storage duration, so the pointers to the texts stay valid for the whole run and nobody has
    // to free them. The array is constant-initialized, which means it is already filled when
    // constructors of global objects in other source files run, and a call from there finds the
    // complete table. Making ROWS a local, non-static array would lose that lifetime for the
    // array.
    return TStringRows(ROWS);
}

} // namespace kavix
