// Test support: stands in for the mounted ConfirmDialog, recording each question asked.
import { connectConfirmHost, type ConfirmAnswer, type ConfirmQuestion } from "../../frame/askConfirm";

/** Answers every question with `answer`, or leaves it waiting when none is given. */
export function answerQuestions(answer?: ConfirmAnswer) {
  const asked: ConfirmQuestion[] = [];
  const disconnect = connectConfirmHost((question) => {
    asked.push(question);
    if (answer !== undefined) question.answer(answer);
  });
  return { asked, disconnect };
}
