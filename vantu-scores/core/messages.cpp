/*
 * Turns the results of a score submission into the French sentences shown to the player. Accepted
 * scores go through OutcomeLine, which appends the rank, and refusals through RefusalLine; a
 * banned nickname can arrive by either way and reads the same. The functions only build strings
 * and keep no state.
 */
#include "core/messages.h"

namespace vantu_scores {
namespace {

// French ordinals: 1 gives "1er", 2 gives "2e", 11 gives "11e".
std::string RankText(std::int64_t rank) {
    return rank == 1 ? "1er" : std::to_string(rank) + "e";
}

}  // namespace

std::string OutcomeLine(const SubmitResult& result, std::int32_t submittedScore) {
    // The leading space lets this follow a finished sentence directly.
    const std::string rank = " Ton rang : " + RankText(result.row.rank) + ".";
    switch (result.outcome) {
        case SubmitOutcome::kRecorded:
            return "Score enregistré : " + std::to_string(submittedScore) + "." + rank;
        case SubmitOutcome::kNewBest:
            return "Nouveau meilleur score : " + std::to_string(submittedScore) +
                   " (le précédent était " + std::to_string(result.previousBest) + ")." + rank;
        // With a best of 900 and a new score of 700, the line shows 900 as kept and 700 as not
        // beating it.
        case SubmitOutcome::kBestKept:
            return "Meilleur score gardé : " + std::to_string(result.previousBest) +
                   " ; ce score de " + std::to_string(submittedScore) + " ne le dépasse pas." +
                   rank;
        // Empty rules are enough, since the kBanned text reads none of them.
        case SubmitOutcome::kBanned:
            return RefusalLine(Refusal::kBanned, {});
    }
    return {};
}

// Only kScoreOutOfRange reads the rules; the nickname limits are fixed text.
std::string RefusalLine(Refusal refusal, const SubmissionRules& rules) {
    switch (refusal) {
        case Refusal::kMalformed:
            return "Score refusé : l'adresse doit porter trois valeurs, le pseudo, le score et le "
                   "numéro de contrôle, séparés par &.";
        case Refusal::kBadNickname:
            return "Score refusé : le pseudo doit avoir de 1 à 40 caractères, lettres sans "
                   "accent, chiffres, - et _.";
        case Refusal::kScoreOutOfRange:
            return "Score refusé : le score doit être un nombre entier de 0 à " +
                   std::to_string(rules.maxScore) + ".";
        case Refusal::kWrongCheck:
            return "Score refusé : le numéro de contrôle ne correspond pas au pseudo et au score.";
        case Refusal::kBanned:
            return "Score refusé : ce pseudo n'est pas admis sur ce tableau.";
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::string TooManySubmissionsLine(std::int64_t retryAfterSeconds) {
    return "Score refusé : trop de scores envoyés depuis ton adresse. Réessaie dans " +
           std::to_string(retryAfterSeconds) + " s.";
}

std::string StoreUnavailableLine() {
    return "Le tableau des scores ne répond pas pour l'instant : rien n'est enregistré, "
           "réessaie dans un moment. Les scores déjà enregistrés sont gardés.";
}

}  // namespace vantu_scores
